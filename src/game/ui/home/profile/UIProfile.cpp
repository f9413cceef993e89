/*
 * Runs the local player's profile screen and its editor. Show either asks for a name first or
 * fills the card from the save states; EditProfile then opens the editor. A picture or frame that
 * is tried on goes straight into the account, while _currentAvatar and _currentFrame keep the
 * saved pair, so leaving the editor can put it back. A name waits in _newDisplayName instead.
 * Saving moves the pending choices into the account and the saved pair, writes the save, and
 * closes through the same restoring path.
 */
#include "game/ui/home/profile/UIProfile.h"

#include "game/ui/home/profile/UINameField.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UINameField.h"
#include "game/ui/home/profile/UIPlayerNamePopup.h"
#include "game/ui/home/profile/UIProfileCard.h"
#include "game/ui/home/profile/UIProfileItems.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/util/TextUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr const char* MenuName = "profile";
constexpr const char* SaveReason = "Profile Update Dialog";
/// From this level on, a player who never chose a name is asked again.
constexpr int AskAgainLevel = 500;

AccountState& Account() {
    return PfdSaveGame::Get<AccountState>();
}

// Turns the item with this id on and the others off; an id that no item carries turns them all
// off.
void Select(const std::vector<Ref<UIProfileItemBase>>& items, const std::string& id) {
    for (const Ref<UIProfileItemBase>& item : items)
        item->SetOn(item->Id() == id);
}

} // namespace

REGISTER_TYPE(UIProfile);
REGISTER_HANDLER(UIProfile, CloseWithoutSaving);
REGISTER_HANDLER(UIProfile, EditProfile);
REGISTER_HANDLER(UIProfile, ShowAvatars);
REGISTER_HANDLER(UIProfile, ShowFrames);
REGISTER_HANDLER(UIProfile, SaveNewProfile);
REGISTER_HANDLER(UIProfile, CloseEditProfile);

void UIProfile::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_card", _card);
    fields("_playerNamePopup", _playerNamePopup);
    fields("_editPopup", _editPopup);
    fields("_newDisplayNameInput", _newDisplayNameInput);
    fields("_nameField", _nameField);
    fields("_editAvatar", _editAvatar);
    fields("_tabs", _tabs);
    fields("_avatarsContainer", _avatarsContainer);
    fields("_framesContainer", _framesContainer);
    fields("_pictureItemTemplate", _pictureItemTemplate);
}

void UIProfile::OnCreate() {
    _playerNamePopup->PlayerNameUpdated.Subscribe(this, &UIProfile::OnPlayerNameUpdated);
    _playerNamePopup->OnClose.Subscribe(this, &UIProfile::OnNamePopupClosed);
    UIPlayerNamePopup::KeepClean(_newDisplayNameInput);
    _newDisplayNameInput->OnEndEdit.Subscribe(this, &UIProfile::SetDisplayName);
    _newDisplayNameInput->OnSelect.Subscribe(
        this, [] { HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu); });
}

void UIProfile::OnEnable() {
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        account->AvatarPictureIdChanged.Subscribe(WhileEnabled(), this, &UIProfile::ShowAccountAvatar);
        account->AvatarFrameIdChanged.Subscribe(WhileEnabled(), this, &UIProfile::ShowAccountAvatar);
    }
    if (const auto team = PfdSaveGame::TryGet<PlayFabTeamState>())
        team->ReceivedHelpCountChanged.Subscribe(WhileEnabled(),
                                                 [this](int count) { _card->SetReceivedHelpCount(count); });
}

// A player who chose a name, or whose name is not a default one, is never asked. For the rest the
// level decides: with a mandatory level of 5, levels up to 5 ask, 6 to 499 do not, and 500 onwards
// ask again.
bool UIProfile::ShouldShowForceNameChange() const {
    if (PfdSaveGame::Get<PlayerState>().HasFlag(OnboardingConstants::SET_NAME_FIRST_TIME)) return false;
    const int level = HomeFeedback::NextLevel();
    if (level < AskAgainLevel && level > IApp::Settings().MandatoryProfileOnboarding) return false;
    return UIHome::IsDefaultName(Account().DisplayName());
}

void UIProfile::Show() {
    const bool needsName = ShouldShowForceNameChange();
    // The component becomes active even when a name is needed, but with its container hidden.
    // OnNamePopupClosed reads that hidden container as the sign that there is no profile to return
    // to.
    _container->SetActive(!needsName);
    SetActive(true);
    // Forces the name at exactly the mandatory level. With that level at 5, a player at 3 or 500
    // is asked too, but gets a close button.
    if (needsName)
        return _playerNamePopup->Open(HomeFeedback::NextLevel() == IApp::Settings().MandatoryProfileOnboarding);

    // The saved pair has to be noted before anything can be tried on, because trying on overwrites
    // the account's ids and RestoreAvatar has no other source.
    _currentAvatar = Account().AvatarPictureId();
    _currentFrame = Account().AvatarFrameId();
    UpdateProfile();
    _container->SetLocalScale(1.05f);
    Tween::Scale(_container, 1, 0.2f).Ease(Ease::OutBack);
    _footerLock.Take("Profile");
    Analytics::MenuOpened(MenuName);
    UIScreensTracker::ScreenOpened(this);
}

void UIProfile::UpdateProfile() {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    PlayerProfileData profile;
    profile.DisplayName = Account().DisplayName();
    profile.FirstTryWinCount = Account().FirstTryWinCount;
    profile.Score = player.Level();
    // A default DateTime means that no creation date is recorded; the present secured time stands
    // in for it on the card.
    profile.Created =
        player.AccountCreationDate == DateTime() ? PlayfabManager::GetSecuredDateTime() : player.AccountCreationDate;
    profile.TeamName = team.TeamName;
    profile.TeamEmblemId = team.TeamEmblemId;
    profile.SendHelpCountTotal = team.SendHelpCountTotal;
    profile.ReceivedHelpCount = team.ReceivedHelpCount;
    _card->Populate(profile, true);
    // The profile built above carries no picture or frame id, so the card's avatar has to be set
    // after Populate.
    ShowAccountAvatar();
}

void UIProfile::ShowAccountAvatar() {
    // Reads the account, which includes whatever is being tried on, so the editor and the card
    // behind it change together.
    for (const Ref<UIAvatar>& avatar : {_editAvatar, _card->Avatar()})
        avatar->SetAvatar(Account().AvatarPictureId(), Account().AvatarFrameId());
}

void UIProfile::OnPlayerNameUpdated() {
    // TrySetName has marked the name as chosen by now, so Show goes past the question and fills
    // the profile that EditProfile opens over.
    Show();
    EditProfile();
}

void UIProfile::OnNamePopupClosed() {
    // If a name was accepted, Show has made the container active or will do so after this, so the
    // profile ends up visible. If the popup was dismissed instead, the container is still hidden
    // and the whole screen goes.
    if (!_container->IsActiveSelf()) Hide();
}

void UIProfile::CloseWithoutSaving() {
    // Comes before closing, so that a picture or frame that was not saved does not stay in the
    // account.
    RestoreAvatar();
    Close();
}

void UIProfile::Close() {
    Hide();
    Analytics::MenuClosed(MenuName);
    UIScreensTracker::ScreenClosed(this);
}

void UIProfile::Hide() {
    SetActive(false);
    _footerLock.Release();
}

void UIProfile::EditProfile() {
    _editPopup->Open();
    UpdatePopup(0);
    _newDisplayNameInput->SetTextWithoutNotify(Account().DisplayName());
    PopulateAvatarPictures();
    PopulateAvatarFrames();
    // Closing the editor without saving leaves the pending choices set. Empty means unchanged, so
    // without this the next save would apply choices from the earlier visit.
    _newDisplayName.clear();
    _newAvatarPicture.clear();
    _newAvatarFrame.clear();
}

void UIProfile::UpdatePopup(int index) {
    for (size_t tab = 0; tab < _tabs.size(); ++tab)
        _tabs[tab]->SetOnWithoutNotify(int(tab) == index);
    _avatarsContainer->SetActive(index == 0);
    _framesContainer->SetActive(index == 1);
}

void UIProfile::ShowAvatars() {
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
    UpdatePopup(0);
}

void UIProfile::ShowFrames() {
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
    UpdatePopup(1);
}

void UIProfile::PopulateAvatarPictures() {
    const PlayfabSpriteCollectionParameters& pictures = ProfileArt::AvatarPictures();
    const AssetRef<Sprite> worn = pictures.GetSpriteWithId(Account().AvatarPictureId());
    // The exchange empties the member list first, so it never holds destroyed items; the old list
    // lives on as a temporary until the loop ends.
    for (const auto& item : std::exchange(_profilePicturesList, {}))
        item->GetNode()->DestroyNow();
    for (const auto& [id, sprite] : pictures.Sprites) {
        const auto item = _profilePicturesList.emplace_back(_pictureItemTemplate.Instantiate(_avatarsContainer));
        item->GetNode()->SetName(id);
        item->Profile = this;
        item->Set(id, sprite);
        // Compares sprites rather than ids: when the account's id is unknown, the lookup gives the
        // default sprite, and the item that shows it is marked.
        item->SetOn(sprite == worn);
    }
}

void UIProfile::PopulateAvatarFrames() {
    const AvatarFramesCollection& frames = ProfileArt::AvatarFrames();
    for (const auto& item : std::exchange(_profileFramesList, {}))
        item->GetNode()->DestroyNow();
    for (const AvatarFrame& frame : frames.Frames) {
        // Each frame brings its own item prefab, where the pictures share one template.
        const auto item = _profileFramesList.emplace_back(frame.frameTemplate.Instantiate(_framesContainer));
        item->GetNode()->SetName(frame.Id());
        item->Profile = this;
        item->Set(frame.Id(), frame.sprite);
    }
    // Goes through the collection rather than using the account's id directly, so that an unknown
    // id marks the frame that is really shown.
    Select(_profileFramesList, frames.GetWithId(Account().AvatarFrameId()).Id());
}

// Keeps the choice as pending for the save and also writes it to the account, whose change event
// redraws the avatars. RestoreAvatar undoes the account's part if the editor is left without
// saving.
void UIProfile::SetAvatarPicture(const std::string& id) {
    _newAvatarPicture = id;
    Select(_profilePicturesList, id);
    Account().SetAvatarPictureID(id);
    PfdSaveGame::SetDirty<AccountState>();
}

void UIProfile::SetAvatarFrame(const std::string& id) {
    _newAvatarFrame = id;
    Select(_profileFramesList, id);
    Account().SetAvatarFrameID(id);
}

void UIProfile::SetDisplayName(const std::string& text) {
    // A refused name does not clear an earlier accepted one from _newDisplayName; SaveChoices
    // therefore compares the pending name with the text in the field.
    const std::string name = TextUtils::CleanString(text);
    // The name field says why a name is refused, in place of the message that rises from below.
    if (PlayfabCacheModule::CheckDisplayName(name, PlayfabCacheModule::Refusal::Quiet))
        _newDisplayName = name;
    else
        _nameField->ShowRefused(name);
}

Task<> UIProfile::SaveNewProfile() {
    // A second press while the first save is still waiting returns here. The flag is lowered on
    // success and on an exception alike, or one failed save would block all later ones.
    if (std::exchange(_isSaving, true)) co_return;
    try {
        co_await SaveChoices();
    } catch (...) {
        _isSaving = false;
        throw;
    }
    _isSaving = false;
}

Task<> UIProfile::SaveChoices() {
    // A name that was refused keeps the editor open, rather than quietly keeping the old one.
    _newDisplayNameInput->Unfocus();
    const std::string typed = TextUtils::CleanString(_newDisplayNameInput->GetText());
    // Passes the account's present name or the one that SetDisplayName accepted. With "Fox" in the
    // account and "Owl" pending, "Fox" and "Owl" go on, while any other text was refused and stops
    // the save before anything is stored.
    if (typed.empty() || (typed != Account().DisplayName() && typed != _newDisplayName)) {
        _nameField->ShowRefused(typed);
        co_return;
    }
    SetDisplayNameFromInput();
    // Has to come before CloseEditProfile, whose restore would otherwise put the old picture and
    // frame back over the new ones.
    SetAvatarFromSelection();

    // The name is in the account, and its record for the services and the mark that the player chose one are in the
    // player's state: one write takes them all, and whatever other claims left waiting beside them.
    PfdSaveGame::SetDirty<AccountState>();
    PfdSaveGame::SetDirty<PlayerState>();
    // Holding a shared pointer of its own keeps the store alive across the wait, even if Instance
    // is replaced meanwhile.
    const std::shared_ptr<ISaveGame> store = PfdSaveGame::Instance;
    co_await store->SaveDirtyStatesNowAsync(SaveReason);
    PlayfabManager::Instance()->InventoryModule->SendCurrentInventoryChanges({}, true);
    ProfileSaved.Raise();
    // Restores here as well, but _currentAvatar and _currentFrame now hold the saved choices, so
    // the new look stays.
    CloseEditProfile();
}

void UIProfile::SetDisplayNameFromInput() {
    // Ending the edit is what makes the typed name the pending one.
    _newDisplayNameInput->Unfocus();
    // Takes the pending name and clears it in one step, so it cannot be applied twice. An
    // unchanged name is not sent to TrySetName.
    const std::string name = std::exchange(_newDisplayName, {});
    if (!name.empty() && name != Account().DisplayName()) UIPlayerNamePopup::TrySetName(name);
}

void UIProfile::SetAvatarFromSelection() {
    // Either id may be empty when just the other was changed. If a frame alone was picked, the
    // picture id is passed on empty and _currentAvatar keeps its value.
    if (_newAvatarPicture.empty() && _newAvatarFrame.empty()) return;
    PlayfabManager::Instance()->CacheModule->UpdateAvatar(_newAvatarPicture, _newAvatarFrame);
    if (!_newAvatarPicture.empty()) _currentAvatar = std::exchange(_newAvatarPicture, {});
    if (!_newAvatarFrame.empty()) _currentFrame = std::exchange(_newAvatarFrame, {});
}

// Shared by both ways out, from the editor and from the whole profile. Where nothing was tried on,
// it writes back the same ids.
void UIProfile::RestoreAvatar() {
    Account().SetAvatarPictureID(_currentAvatar);
    Account().SetAvatarFrameID(_currentFrame);
    PfdSaveGame::SetDirty<AccountState>();
}

void UIProfile::CloseEditProfile() {
    RestoreAvatar();
    _editPopup->Close();
}

} // namespace pitfold
