/*
 * Runs the forms for founding and editing a team, and the logo grid both of them open. Each form
 * keeps its own logo, openness and level stepper, which its setters and controls update, and reads
 * them when the player submits. Founding checks the coins and the name before it spends anything,
 * then hands everything to the team module; editing sends its changes straight to that module. The
 * logo grid reports a choice through the callback given by whichever form opened it.
 */
#include "game/ui/team/UITeamForms.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/ScreenTunables.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UITeamLogo.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/widgets/UIError.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/util/TextUtils.h"
#include "game/util/VibrationsManager.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

// Counted with Text::Length on the trimmed name: "ab" is refused and "abc" passes.
constexpr size_t ShortestName = 3;

// Shows nothing when there is no manager or no error widget; the caller's check still stops the
// action.
void ShowError(const std::string& text) {
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Error) ui->Error->Show(text);
}

// Looked up on every call and not cached. The affordability check, the labels, the coins taken and
// the price given to the team module all go through here, so they follow one source.
int Price() {
    return ScreenTunables::CreateTeamPrice(*ABTestManager::Instance);
}

/// What the font can draw, without raising the field's change event.
void Clean(const Ref<TextInput>& input) {
    input->SetTextWithoutNotify(TextUtils::RemoveEmoji(input->GetText()));
}

} // namespace

REGISTER_TYPE(UITeamLogoEdit);
REGISTER_TYPE(UITeamLogoEntry);
REGISTER_TYPE(UITeamCreate);
REGISTER_TYPE(UITeamEdit);
REGISTER_HANDLER(UITeamLogoEntry, _OnSelect);
REGISTER_HANDLER(UITeamCreate, _OnPreviousTeamLevel);
REGISTER_HANDLER(UITeamCreate, _OnNextTeamLevel);
REGISTER_HANDLER(UITeamCreate, _OpenLogoSelection);
REGISTER_HANDLER(UITeamCreate, _OnClosedChanged);
REGISTER_HANDLER(UITeamCreate, _Create);
REGISTER_HANDLER(UITeamEdit, _OnPreviousTeamLevel);
REGISTER_HANDLER(UITeamEdit, _OnNextTeamLevel);
REGISTER_HANDLER(UITeamEdit, _OpenLogoSelection);
REGISTER_HANDLER(UITeamEdit, _OnClosedChanged);
REGISTER_HANDLER(UITeamEdit, _Save);

void UITeamLogoEdit::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_grid", _grid);
    fields("_entryTemplate", _entryTemplate);
}

// One grid serves both forms, so each opening replaces the callback. The stored one stays after a
// choice, until the next call here.
void UITeamLogoEdit::Open(std::function<void(const std::string&)> callback) {
    _callback = std::move(callback);
    UIPopup::Open();
}

void UITeamLogoEdit::OnOpened() {
    UIPopup::OnOpened();
    // The exchange returns the old flag: false on the first opening, which builds the grid, and
    // true afterwards, which stops here. Without it every opening would add another full set of
    // logos.
    if (std::exchange(_isLogoInitialized, true)) return;
    for (const auto& [id, sprite] : ProfileArt::TeamLogos().Sprites) {
        const Ref<UITeamLogoEntry> entry = _entryTemplate.Instantiate(_grid)->Get<UITeamLogoEntry>();
        entry->OnSelect.Subscribe(this, [this](const std::string& chosen) { OnSelectLogo(chosen); });
        entry->GetNode()->SetActive(true);
        entry->SetLogo(id);
    }
}

// The base overload of Open sets no callback, so an empty one is possible, and a press then merely
// closes the grid.
void UITeamLogoEdit::OnSelectLogo(const std::string& id) {
    if (_callback) _callback(id);
    Close();
}

void UITeamLogoEntry::Describe(Fields& fields) {
    fields("_logo", _logo);
}

void UITeamLogoEntry::SetLogo(const std::string& id) {
    _id = id;
    _logo->SetLogo(id);
}

// Reports the id from the last SetLogo, so the listener does not need to know which entry was
// pressed.
void UITeamLogoEntry::_OnSelect() {
    OnSelect.Raise(_id);
}

// Keeps a level that is not in the table as it is, with index -1. With a table of 1, 20 and 50,
// level 20 gets index 1, while level 30 stays 30 with index -1.
void UITeamLevelStepper::SetRequiredLevel(int level) {
    const std::vector<int>& table = UITeam::RequiredLevelTable();
    _requiredLevel = level;
    const auto found = std::ranges::find(table, level);
    _requiredLevelIndex = found == table.end() ? -1 : int(found - table.begin());
}

// Steps forward and wraps. With five steps, index 4 goes to 0; from -1, a level outside the table,
// it goes to the first step. The table must not be empty, since its size is the divisor.
int UITeamLevelStepper::Next() {
    const int size = int(UITeam::RequiredLevelTable().size());
    _requiredLevelIndex = (_requiredLevelIndex + 1) % size;
    return _requiredLevel = UITeam::RequiredLevelTable()[size_t(_requiredLevelIndex)];
}

int UITeamLevelStepper::Previous() {
    const int size = int(UITeam::RequiredLevelTable().size());
    // Adding the size first keeps the dividend from going negative at index 0, because % in C++
    // keeps the sign. With five steps, 0 becomes (0 + 5 - 1) % 5 = 4.
    _requiredLevelIndex = (_requiredLevelIndex + size - 1) % size;
    return _requiredLevel = UITeam::RequiredLevelTable()[size_t(_requiredLevelIndex)];
}

void UITeamCreate::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_nameInput", _nameInput);
    fields("_descriptionInput", _descriptionInput);
    fields("_logoPreview", _logoPreview);
    fields("_levelText", _levelText);
    fields("_closedToggle", _closedToggle);
    fields("_createAffordable", _createAffordable);
    fields("_createUnaffordable", _createUnaffordable);
    fields("_priceTexts", _priceTexts);
}

// Chooses the button look when the form opens and does not follow later coin changes; _Create
// compares the coins again for that reason.
void UITeamCreate::OnOpened() {
    UIPopup::OnOpened();
    const bool affordable = PfdSaveGame::Get<PlayerState>().Coins() >= Price();
    _createAffordable->SetActive(affordable);
    _createUnaffordable->SetActive(!affordable);
    for (const Ref<TextLabel>& text : _priceTexts)
        text->SetText(std::to_string(Price()));
}

// A player who still has no team when the form closes is also taken out of the team profile. This
// runs on every closing, including the one that ends _Create.
void UITeamCreate::OnClosing() {
    UIPopup::OnClosing();
    if (const Ref<UITeam> page = UIManager::Instance()->Teams; page && !PlayfabManager::Instance()->TeamModule->TeamId)
        page->_CloseTeamProfile();
}

void UITeamCreate::SetLogo(const std::string& id) {
    _logoId = id;
    _logoPreview->SetLogo(id);
}

void UITeamCreate::SetName(const std::string& name) {
    _nameInput->SetText(name);
}

void UITeamCreate::SetDescription(const std::string& text) {
    _descriptionInput->SetTextWithoutNotify(text);
}

// Sets the field and the toggle together. The toggle is changed without notifying, so this does
// not come back through _OnClosedChanged.
void UITeamCreate::SetClosed(bool closed) {
    _isClosed = closed;
    _closedToggle->SetOnWithoutNotify(closed);
}

void UITeamCreate::_OnClosedChanged() {
    _isClosed = _closedToggle->IsOn();
}

// Sets the stepper and the label together, so the next arrow press continues from the number on
// screen.
void UITeamCreate::SetRequiredLevel(int level) {
    _level.SetRequiredLevel(level);
    ShowLevel(level);
}

void UITeamCreate::ShowLevel(int level) {
    _levelText->SetText(std::to_string(level));
}

void UITeamCreate::_OnPreviousTeamLevel() {
    ShowLevel(_level.Previous());
}

void UITeamCreate::_OnNextTeamLevel() {
    ShowLevel(_level.Next());
}

void UITeamCreate::_OpenLogoSelection() {
    // The callback runs later, when a logo is picked, so the reference is tested then and not now.
    UIManager::Instance()->TeamLogos->Open([self = Ref<UITeamCreate>(this)](const std::string& id) {
        if (self) self->SetLogo(id);
    });
}

// Every check comes before the coins are taken, so a refused name costs nothing and leaves the
// form open for correction.
void UITeamCreate::_Create() {
    if (!TakesInput() || PfdSaveGame::Get<PlayerState>().Coins() < Price()) return;
    // Cleaning comes before the name is read, so a name made only of emoji ends up empty and is
    // refused below.
    Clean(_nameInput);
    Clean(_descriptionInput);
    const std::string name = Text::Trim(_nameInput->GetText());
    // An empty name gets the "invalid" message and not the "too short" one, because this test
    // comes first. A bad word in a name refuses it, whereas in the description it is only
    // replaced.
    if (name.empty() || BadWordFilter::Default().Contains(name))
        return ShowError(LocalizedStringsDatabase::TeamNameInvalid.Get());
    if (Text::Length(name) < ShortestName) return ShowError(LocalizedStringsDatabase::TeamNameTooShort.Get());
    const std::string description = BadWordFilter::Default().ReplaceAll(Text::Trim(_descriptionInput->GetText()));

    // The coins go when the team is founded, and come back when it is not.
    IGameResourcesManager::Instance->ConsumeGameResource(RewardType::Coin, Price(), "create_team");
    // The index is preferred because an untouched stepper has index 0 but level 0: reading the
    // table gives its first step instead of 0. With index -1 the level was set from outside the
    // table and is used as it is.
    const int level = _level.Index() >= 0 ? UITeam::RequiredLevelTable()[size_t(_level.Index())] : _level.Level();
    PlayfabManager::Instance()->TeamModule->CreateTeam(name, description, _logoId, _isClosed, level, Price());
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    Close();
}

void UITeamEdit::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_nameText", _nameText);
    fields("_descriptionInput", _descriptionInput);
    fields("_logoPreview", _logoPreview);
    fields("_levelText", _levelText);
    fields("_closedToggle", _closedToggle);
}

// Hides the window it was opened from and remembers it for OnClosing. An empty reference is
// allowed and leaves nothing to bring back.
void UITeamEdit::Open(Ref<Node> previous) {
    _previousWindow = previous;
    if (previous) previous->SetActive(false);
    UIPopup::Open();
}

void UITeamEdit::OnClosing() {
    UIPopup::OnClosing();
    if (_previousWindow) _previousWindow->SetActive(true);
    // Forgotten after use, so a later opening through the base overload does not reactivate an old
    // window.
    _previousWindow = {};
}

void UITeamEdit::SetLogo(const std::string& id) {
    _teamLogo = id;
    _logoPreview->SetLogo(id);
}

// A label and not an input, because _Save does not send the name.
void UITeamEdit::SetName(const std::string& name) {
    _nameText->SetText(name);
}

void UITeamEdit::SetDescription(const std::string& text) {
    _descriptionInput->SetTextWithoutNotify(text);
}

void UITeamEdit::SetClosed(bool closed) {
    _isClosed = closed;
    _closedToggle->SetOnWithoutNotify(closed);
}

// Takes over the player's own change of the toggle; _Save reads the field and not the control.
void UITeamEdit::_OnClosedChanged() {
    _isClosed = _closedToggle->IsOn();
}

void UITeamEdit::SetRequiredLevel(int level) {
    _level.SetRequiredLevel(level);
    ShowLevel(level);
}

void UITeamEdit::ShowLevel(int level) {
    _levelText->SetText(std::to_string(level));
}

void UITeamEdit::_OnPreviousTeamLevel() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ShowLevel(_level.Previous());
}

void UITeamEdit::_OnNextTeamLevel() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ShowLevel(_level.Next());
}

// Changes only this form's logo and preview; the team keeps its old logo until _Save.
void UITeamEdit::_OpenLogoSelection() {
    UIManager::Instance()->TeamLogos->Open([self = Ref<UITeamEdit>(this)](const std::string& id) {
        if (self) self->SetLogo(id);
    });
}

void UITeamEdit::_Save() {
    if (!TakesInput()) return;
    Clean(_descriptionInput);
    // Sends the level itself and not a table entry, so a team whose level is not in the table, say
    // 30, keeps 30 unless an arrow is pressed.
    PlayfabManager::Instance()->TeamModule->UpdateTeam(_teamId, _teamLogo, Text::Trim(_descriptionInput->GetText()),
                                                       _isClosed, _level.Level());
    Close();
}

} // namespace pitfold
