/*
 * Fills team list entries, the team profile header and member rows with data, and turns their
 * button presses into calls on the team module. The profile header also copies most of what it
 * shows into the shared edit popup, so that form already holds the displayed team when it opens. A
 * member row keeps the id, name and role it was given and hands them to one shared options popup,
 * which acts on whichever member was set last. Requests switch a loading state on before they are
 * sent.
 */
#include "game/ui/team/UITeamEntries.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/registry/FeatureRegistration.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIExternalProfile.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/home/profile/UITeamLogo.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIModalWarningPopup.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/team/UITeamForms.h"
#include "game/util/ITime.h"
#include "game/util/VibrationsManager.h"
#include "platform/text/BadWordFilter.h"

namespace pitfold {
namespace {

// Shared by the opening and closing animations of the member options, so both take the same time.
constexpr float PopSeconds = 0.3f;

PlayfabTeamModule& Teams() {
    return *PlayfabManager::Instance()->TeamModule;
}

// The result can be empty, so callers test it before use. The UI manager itself must already
// exist, because it is dereferenced here without a test.
Ref<UITeam> Page() {
    return UIManager::Instance()->Teams;
}

void LightHaptic() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

} // namespace

// The handler macros below take the method's own name, so renaming a handler means renaming its
// entry here as well.
REGISTER_TYPE(UITeamInfosEntry);
REGISTER_TYPE(UITeamInfosDetails);
REGISTER_TYPE(UITeamMemberInfosEntry);
REGISTER_TYPE(UITeamOptions);
REGISTER_HANDLER(UITeamInfosEntry, _ShowProfile);
REGISTER_HANDLER(UITeamInfosDetails, _EditTeam);
REGISTER_HANDLER(UITeamInfosDetails, _QuitTeam);
REGISTER_HANDLER(UITeamInfosDetails, _JoinTeam);
REGISTER_HANDLER(UITeamMemberInfosEntry, _ShowOptions);
REGISTER_HANDLER(UITeamOptions, _CloseOptions);
REGISTER_HANDLER(UITeamOptions, _PromoteMember);
REGISTER_HANDLER(UITeamOptions, _DemoteMember);
REGISTER_HANDLER(UITeamOptions, _RemoveMember);
REGISTER_HANDLER(UITeamOptions, _ConfirmRemoveMember);
REGISTER_HANDLER(UITeamOptions, _CancelRemoveMember);
REGISTER_HANDLER(UITeamOptions, _OpenMemberProfile);

void UITeamInfosEntry::Describe(Fields& fields) {
    fields("_nameText", _nameText);
    fields("_populationText", _populationText);
    fields("_logo", _logo);
}

void UITeamInfosEntry::SetTeamName(const std::string& name) {
    _nameText->SetText(name);
}

void UITeamInfosEntry::SetLogo(const std::string& logoId) {
    _logo->SetLogo(logoId);
}

void UITeamInfosEntry::SetMemberCount(int current, int max) {
    _populationText->SetText(fmt::format("{} / {}", current, max));
}

// Relies on SetTeamId having been called; until then the id is an empty string.
void UITeamInfosEntry::_ShowProfile() {
    if (const Ref<UITeam> page = Page()) page->ShowTeam(_teamId);
}

void UITeamInfosDetails::Describe(Fields& fields) {
    // The base call describes the name, population and logo fields. Without it this type would
    // describe only its own additions.
    UITeamInfosEntry::Describe(fields);
    fields("_descriptionText", _descriptionText);
    fields("_scoreText", _scoreText);
    fields("_levelText", _levelText);
    fields("_typeText", _typeText);
    fields("_helpsText", _helpsText);
    fields("_editButton", _editButton);
    fields("_leaveButtonComponent", _leaveButtonComponent);
    fields("_joinButtonComponent", _joinButtonComponent);
    fields("loadingContainer", loadingContainer);
    fields("loadedContainer", loadedContainer);
}

// Dereferences the manager and its popup directly. The setters below that mirror their value go
// through here, so the edit popup must exist before a team is shown.
UITeamEdit& UITeamInfosDetails::EditPopup() const {
    return *UIManager::Instance()->TeamEdit;
}

// The base keeps the id for joining; the edit popup needs its own copy because it saves under that
// id. Showing another team therefore also retargets the edit form.
void UITeamInfosDetails::SetTeamId(const std::string& id) {
    UITeamInfosEntry::SetTeamId(id);
    EditPopup().SetTeamId(id);
}

void UITeamInfosDetails::SetTeamName(const std::string& name) {
    UITeamInfosEntry::SetTeamName(name);
    EditPopup().SetName(name);
}

void UITeamInfosDetails::SetLogo(const std::string& logoId) {
    UITeamInfosEntry::SetLogo(logoId);
    EditPopup().SetLogo(logoId);
}

// The label gets the filtered text while the edit form gets the text as it was received, so a
// leader edits the real description and not the masked one.
void UITeamInfosDetails::SetDescription(const std::string& text) {
    _descriptionText->SetText(BadWordFilter::Default().ReplaceAll(text));
    EditPopup().SetDescription(text);
}

void UITeamInfosDetails::SetScore(int score) {
    _scoreText->SetText(std::to_string(score));
}

// Besides the label, this sets the edit form's level stepper, so stepping there starts from the
// team's present level.
void UITeamInfosDetails::SetLevel(int level) {
    _levelText->SetText(std::to_string(level));
    EditPopup().SetRequiredLevel(level);
}

void UITeamInfosDetails::SetClosed(bool closed) {
    _typeText->SetText(closed ? LocalizedStringsDatabase::TeamClosed.Get() : LocalizedStringsDatabase::TeamOpen.Get());
    // Whatever the leader saves keeps the team as it is unless they change it.
    EditPopup().SetClosed(closed);
}

void UITeamInfosDetails::SetWeeklyHelps(int count) {
    _helpsText->SetText(std::to_string(count));
}

void UITeamInfosDetails::SetAdmin(bool isAdmin) {
    _editButton->SetActive(isAdmin);
}

// Exactly one of Leave and Join is visible after this call.
void UITeamInfosDetails::SetMember(bool isMember) {
    _leaveButtonComponent->GetNode()->SetActive(isMember);
    _joinButtonComponent->GetNode()->SetActive(!isMember);
}

void UITeamInfosDetails::SetLoading(bool loading) {
    loadingContainer->SetActive(loading);
    loadedContainer->SetActive(!loading);
}

// Brackets a join or leave request: called with true before it and with false from its callbacks.
// Buttons and containers change together, so a second press cannot start another request while one
// is pending.
void UITeamInfosDetails::DisableButtonsAndShowLoading(bool state) {
    // The callbacks run this at a later time, when the component may no longer have a node; the
    // fields below are then left alone.
    if (!GetNode()) {
        Log::Error("UITeamInfosDetails is null when trying to disable buttons and show loading.");
        return;
    }
    _leaveButtonComponent->Interactable = !state;
    _joinButtonComponent->Interactable = !state;
    SetLoading(state);
}

// The profile window is handed over so that the edit popup can hide it while open and bring it
// back on closing.
void UITeamInfosDetails::_EditTeam() {
    if (const Ref<UITeam> page = Page()) EditPopup().Open(page->ProfileWindow());
}

void UITeamInfosDetails::_JoinTeam() {
    DisableButtonsAndShowLoading(true);
    // The same action is passed for both callbacks, so whichever one runs restores the buttons and
    // the loaded view.
    const Action done = [this] { DisableButtonsAndShowLoading(false); };
    Teams().JoinTeam(this, _teamId, done, done);
}

// Only asks. The team is left in QuitTeam, which runs when the player confirms the popup.
void UITeamInfosDetails::_QuitTeam() {
    auto warning = std::make_shared<ModalWarningPopupViewModel>();
    warning->Title = Strings::Resolve("@team_leave_title");
    warning->Description = Strings::Resolve("@team_leave_description");
    // Features may each supply a line about what leaving costs. The popup has room for one, so the
    // first non-empty line wins and later hooks are not called; if all are empty, Warning keeps
    // its default.
    for (const auto& givenUp : FeatureHooks(&FeatureRegistration::TeamLeaveWarning))
        if (std::string line = givenUp(); !line.empty()) {
            warning->Warning = std::move(line);
            break;
        }
    warning->OnConfirm = Guard(this, [this] { QuitTeam(); });
    UIProxy::OpenScreenByIdAsync(UIScreenId::ModalWarningPopup, warning);
}

// Does the leaving itself, without asking; _QuitTeam is the entry point that shows the warning
// first.
void UITeamInfosDetails::QuitTeam() {
    DisableButtonsAndShowLoading(true);
    const Action done = [this] { DisableButtonsAndShowLoading(false); };
    Teams().LeaveTeam(this, done, done);
}

void UITeamMemberInfosEntry::Describe(Fields& fields) {
    fields("_selfBackgroundObject", _selfBackgroundObject);
    fields("_backgroundObject", _backgroundObject);
    fields("_rankSprites", _rankSprites);
    fields("_rankImage", _rankImage);
    fields("_rankText", _rankText);
    fields("_nameText", _nameText);
    fields("_scoreText", _scoreText);
    fields("_helpText", _helpText);
    fields("_adminObject", _adminObject);
    fields("_coleaderObject", _coleaderObject);
    fields("_memberObject", _memberObject);
    fields("_optionButton", _optionButton);
    fields("_avatar", _avatar);
}

// Fills the row from a profile. The rank is zero-based, and a negative one means the member is
// shown without a rank.
void UITeamMemberInfosEntry::Set(const PlayerProfileData& profile, int rank) {
    PlayfabCacheModule& cache = *PlayfabManager::Instance()->CacheModule;
    // Must come before SetPlayerData below, which reads the _isSelf flag set here.
    SetSelf(profile.PlayfabId == cache.PlayerId());
    _id = profile.PlayfabId;
    // The name is kept as well as shown, because the options popup needs it later for its
    // confirmation text.
    _playerName = cache.GetDisplayName(profile.PlayfabId);
    _nameText->SetPlayerData(_playerName, _isSelf, profile.HasSeasonPass);
    _avatar->SetAvatar(profile.AvatarPictureId, profile.AvatarFrameId);
    _scoreText->SetText(std::to_string(profile.Score + 1));
    SetRank(rank);
    // The weekly counter may be absent, which counts as 0. Its value is asked for at the current
    // UTC time, so it depends on when the row is filled.
    const int helps = profile.SendHelpCountWeekly ? profile.SendHelpCountWeekly->GetValue(ITime::Default->UtcNow()) : 0;
    _helpText->SetText(std::to_string(helps));
    // Admin is tested first, so a profile with both flags set is shown as admin.
    SetMemberType(profile.IsGroupAdmin    ? MemberType::Admin
                  : profile.IsGroupCoLead ? MemberType::CoLeader
                                          : MemberType::Member);
}

// Swaps between two backgrounds, of which one is active at a time, and remembers the answer for
// the name text.
void UITeamMemberInfosEntry::SetSelf(bool isSelf) {
    _isSelf = isSelf;
    _selfBackgroundObject->SetActive(isSelf);
    _backgroundObject->SetActive(!isSelf);
}

// Turns a zero-based rank into a label and a medal. Rank 0 reads "1" and takes sprite 0; with
// three sprites, rank 5 reads "6" and takes sprite 2, the last one. Rank -1 hides both the label
// and the image.
void UITeamMemberInfosEntry::SetRank(int rank) {
    _rankText->SetText(std::to_string(rank + 1));
    _rankText->GetNode()->SetActive(rank >= 0);
    _rankImage->GetNode()->SetActive(rank >= 0 && !_rankSprites.empty());
    // Must stay ahead of the lookup: a negative rank would become a huge size_t, and with no
    // sprites size() - 1 would wrap around.
    if (rank < 0 || _rankSprites.empty()) return;
    _rankImage->SetSprite(_rankSprites[std::min(size_t(rank), _rankSprites.size() - 1)]);
}

// One of the three role objects is active at a time. The co-leader flag is remembered so that
// _ShowOptions can choose between promote and demote.
void UITeamMemberInfosEntry::SetMemberType(MemberType type) {
    _adminObject->SetActive(type == MemberType::Admin);
    _coleaderObject->SetActive(type == MemberType::CoLeader);
    _memberObject->SetActive(type == MemberType::Member);
    _isColeader = type == MemberType::CoLeader;
}

// Hides the button as well as disabling it, so a row without options shows no dead button.
void UITeamMemberInfosEntry::SetInteractable(bool flag) {
    _optionButton->GetNode()->SetActive(flag);
    _optionButton->Interactable = flag;
}

// Loads the shared options popup with this row's member before showing it. All three setters are
// needed, since the popup otherwise still holds the member of the previous row.
void UITeamMemberInfosEntry::_ShowOptions() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    const Ref<UITeam> page = Page();
    if (!page || !page->TeamMemberOptions()) return;
    UITeamOptions& options = *page->TeamMemberOptions();
    options.SetId(_id);
    options.SetPlayerName(_playerName);
    options.SetCoLeader(_isColeader, _canPromoteOrDemote);
    options.Show(_avatar->GetNode());
}

void UITeamOptions::Describe(Fields& fields) {
    fields("_optionsContainer", _optionsContainer);
    fields("_promoteButtonObject", _promoteButtonObject);
    fields("_demoteButtonObject", _demoteButtonObject);
    fields("_excludePlayerConfirmPopup", _excludePlayerConfirmPopup);
    fields("_excludePlayerConfirmText", _excludePlayerConfirmText);
}

// At most one button shows: promote for an ordinary member, demote for a co-leader. Without the
// permission both are hidden, whatever the role.
void UITeamOptions::SetCoLeader(bool isCoLeader, bool canPromoteOrDemote) {
    _promoteButtonObject->SetActive(canPromoteOrDemote && !isCoLeader);
    _demoteButtonObject->SetActive(canPromoteOrDemote && isCoLeader);
}

void UITeamOptions::Show(Ref<Node>) {
    GetNode()->SetActive(true);
    // Starting from zero makes the pop play in full on every opening, even if the last closing
    // left the container at another scale.
    _optionsContainer->SetLocalScale(0.0f);
    Tween::Scale(_optionsContainer, 1.0f, PopSeconds).Ease(Ease::OutBack);
}

// The node is switched off only when the shrink has finished; doing it at once would hide the
// animation.
void UITeamOptions::_CloseOptions() {
    Tween::Scale(_optionsContainer, 0.0f, PopSeconds).Ease(Ease::InBack).Target(this).OnComplete([this] {
        GetNode()->SetActive(false);
    });
}

// The page goes into loading before the request is sent, and nothing in this class ends that
// state. The demote and kick paths work the same way.
void UITeamOptions::_PromoteMember() {
    LightHaptic();
    if (const Ref<UITeam> page = Page()) page->SetLoading(true);
    Teams().PromoteMember(_id);
    _CloseOptions();
}

void UITeamOptions::_DemoteMember() {
    LightHaptic();
    if (const Ref<UITeam> page = Page()) page->SetLoading(true);
    Teams().DemoteMember(_id);
    _CloseOptions();
}

// Only opens the confirmation. The id and name stay stored while the options shrink away, so
// _ConfirmRemoveMember still knows whom to remove.
void UITeamOptions::_RemoveMember() {
    LightHaptic();
    _excludePlayerConfirmText->SetText(LocalizedStringsDatabase::TeamKickPlayer.Format(_playerName));
    _excludePlayerConfirmPopup->SetActive(true);
    _CloseOptions();
}

// Sends the kick for the id last given to SetId. The popup is closed first, so one confirmation
// sends one request.
void UITeamOptions::_ConfirmRemoveMember() {
    _excludePlayerConfirmPopup->SetActive(false);
    if (const Ref<UITeam> page = Page()) page->SetLoading(true);
    Teams().KickMember(_id);
}

// Drops the request without touching the options, which _RemoveMember has already begun to close.
void UITeamOptions::_CancelRemoveMember() {
    _excludePlayerConfirmPopup->SetActive(false);
}

void UITeamOptions::_OpenMemberProfile() {
    LightHaptic();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_MainHome_OpenCloseMenu);
    // With no manager or no profile window the profile step is skipped, and the options still
    // close.
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->ExternalProfile) ui->ExternalProfile->Show(_id);
    _CloseOptions();
}

} // namespace pitfold
