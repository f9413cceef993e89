/*
 * Draws the settings popup from the saved state and writes the player's choices back to it. A
 * tapped switch changes its stored value first and is then redrawn from that value, so the widgets
 * hold no state of their own. Opening the popup refreshes everything and subscribes to the three
 * social links, whose first visit pays coins; closing it ends their click forwarding. The
 * notification switch also depends on the device's permission, so it is read again when the game
 * resumes or regains focus. Chat changes and paid visits are also queued as records for the
 * backend.
 */
#include "game/ui/settings/UISettingsPopup.h"

#include "core/Environment.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ads/AdManager.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizationHelper.h"
#include "game/notifications/PfdLocalNotifications.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/notifications/UINotificationsPopup.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/settings/SupportMetadata.h"
#include "game/ui/settings/UISettingsSocialButton.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/ui/widgets/UIFade.h"
#include "game/ui/widgets/UiPlayerIdWidget.h"
#include "game/util/ITime.h"
#include "game/util/VibrationsManager.h"
#include "platform/device/Browser.h"
#include "platform/device/Haptics.h"
#include "platform/services/HelpDesk.h"
#include "sdk/TarvoBridgeServices.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/privacy/PrivacyService.h"
#include "sdk/support/ICustomerSupport.h"

namespace pitfold {

REGISTER_TYPE(UISettingsPopup);
REGISTER_HANDLER(UISettingsPopup, OnToggleVibrate);
REGISTER_HANDLER(UISettingsPopup, OnToggleMusic);
REGISTER_HANDLER(UISettingsPopup, OnToggleSound);
REGISTER_HANDLER(UISettingsPopup, OnToggleTargetedAds);
REGISTER_HANDLER(UISettingsPopup, OnToggleNotifications);
REGISTER_HANDLER(UISettingsPopup, ToggleChat);
REGISTER_HANDLER(UISettingsPopup, OpenPrivacyPolicy);
REGISTER_HANDLER(UISettingsPopup, OpenTermsAndConditions);
REGISTER_HANDLER(UISettingsPopup, OpenGDPR);
REGISTER_HANDLER(UISettingsPopup, OnClickSupportButton);
REGISTER_HANDLER(UISettingsPopup, DummyCallback);

namespace {

// The knob rests at +52 when on and at -52 when off, so a flip carries it 104 units in
// KnobSeconds.
constexpr float KnobTravel = 52;
constexpr float KnobSeconds = 0.1f;
constexpr float VisitSeconds = 1;
// Queued ahead of the coin animation, which is requested just before the popup is told to close.
constexpr float PauseBeforeCoins = 0.4f;

// Leaves exactly one of the two forms active. Neither is tested for null, so the layout has to
// bind both.
void ShowSwitch(const Ref<Node>& onForm, const Ref<Node>& offForm, bool on) {
    onForm->SetActive(on);
    offForm->SetActive(!on);
}

// An empty address opens no browser; the player gets a message instead, provided the alert widget
// exists.
void OpenLink(const std::string& address) {
    if (!address.empty())
        Browser::OpenUrl(address);
    else if (const Ref<AlertMessage> toast = AlertMessage::Instance())
        toast->ShowMessage(Strings::Get("settings_no_page"));
}

// The record is stamped with the current UTC time and stored in the player's state before the send
// is asked for. Without a backend or its inventory nothing is sent now, but the record has still
// been added and the state marked for saving.
void QueueForUpload(GameRecordType record) {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(record, ITime::Default->UtcNow());
    PfdSaveGame::SetDirty<PlayerState>();
    if (IPlayfabManager* backend = IPlayfabManager::Instance(); backend && backend->Inventory())
        backend->Inventory()->SendCurrentInventoryChanges();
}

void RefreshHomeNotification() {
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Home) ui->Home->RefreshSettingsSocialNotification();
}

} // namespace

void UISettingsPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    // The one optional field: RefreshSwitches tests it before use, while the others are used
    // untested.
    fields("_vibrationButton", _vibrationButton, Mark::Optional);
    fields("_vibrationOn", _vibrationOn);
    fields("_vibrationOff", _vibrationOff);
    fields("_musicOn", _musicOn);
    fields("_musicOff", _musicOff);
    fields("_soundOn", _soundOn);
    fields("_soundOff", _soundOff);
    fields("_notificationsOn", _notificationsOn);
    fields("_notificationsOff", _notificationsOff);
    fields("_chatEnabledButton", _chatEnabledButton);
    fields("_chatDisabledButton", _chatDisabledButton);
    fields("_adsToggleObject", _adsToggleObject);
    fields("_toggleFiller", _toggleFiller);
    fields("_toggleSector", _toggleSector);
    fields("_targetedAdsColorOn", _targetedAdsColorOn);
    fields("_targetedAdsColorOff", _targetedAdsColorOff);
    fields("_playerIdWidget", _playerIdWidget);
    fields("_version", _version);
    fields("_facebookGroupButton", _facebookGroupButton);
    fields("_facebookPageButton", _facebookPageButton);
    fields("_instagramPageButton", _instagramPageButton);
    fields("_gdprEnabledObject", _gdprEnabledObject);
    fields("_gdprDisabledObject", _gdprDisabledObject);
    fields("_privacyPolicyUrl", _privacyPolicyUrl);
    fields("_termsAndConditionsUrl", _termsAndConditionsUrl);
}

// English is only the starting language of the help desk; OnClickSupportButton replaces it with
// the device's language before it shows the questions.
void UISettingsPopup::Start() {
    HelpDesk::Instance().SetSDKLanguage("en");
}

void UISettingsPopup::OnOpening() {
    UIPopup::OnOpening();
    RefreshSwitches();
    for (const SocialPage& page : SocialPages()) {
        // The page is captured by copy because SocialPages() returns a temporary list that is gone
        // long before a click arrives. The subscription belongs to the open popup, so reopening
        // does not stack a second one.
        page.Link->ButtonPressed.Subscribe(WhileOpen(), [this, page] { Visit(page); });
        page.Link->Initialize();
        page.Link->SetRewardText(page.Coins);
    }
    _playerIdWidget->Initialize("");
    _version->SetText("Ver. " + ApplicationInfo::ApplicationVersion());

    // The saved level is one below the number compared here: with an appearance level of 20, a
    // saved level of 19 is enough.
    const bool pagesAreAdvertised =
        PfdSaveGame::Get<PlayerState>().Level() + 1 >= IApp::Settings().FacebookGroupLikeAppearanceLevel;
    // Below that level the exchange is not evaluated at all, so the flag stays false until the
    // links are advertised. From then on the first opening sets it and marks the state for saving,
    // and later openings find it true and write nothing.
    if (pagesAreAdvertised &&
        !std::exchange(PfdSaveGame::Get<ApplicationState>().HasOpenedSettingsAfterSocialButtonUpdate, true))
        PfdSaveGame::SetDirty<ApplicationState>();
    // Runs after the flag above is set, so the home screen refreshes its mark from the new value.
    RefreshSocialNotificationAndRewards();
    ShowSwitch(_gdprEnabledObject, _gdprDisabledObject,
               PrivacyService::Instance().RegionRequiresConsentManagement(ConsentKind::AdsTailoring));
}

// Ends the forwarding that OnOpening started, so each opening begins with a fresh one.
void UISettingsPopup::OnClosing() {
    for (const SocialPage& page : SocialPages())
        page.Link->Uninitialize();
}

// Redraws every switch and also hands the music and sound flags to the sound manager. Flip relies
// on this: changing the flag and calling this method is all it takes to silence the game.
void UISettingsPopup::RefreshSwitches() {
    const ApplicationState& state = PfdSaveGame::Get<ApplicationState>();
    // Only a game pad that shakes can be felt on a desktop: without one the switch would change nothing.
    if (_vibrationButton) _vibrationButton->SetActive(Haptics::HasMotor());
    ShowSwitch(_vibrationOn, _vibrationOff, state.IsVibrationsEnabled);
    ShowSwitch(_musicOn, _musicOff, state.IsMusicEnabled);
    ShowSwitch(_soundOn, _soundOff, state.IsSoundsEnabled);
    ISoundManager::EnableMusic(state.IsMusicEnabled);
    ISoundManager::EnableSounds(state.IsSoundsEnabled);

    // A banned player sees neither chat button, whatever the stored choice; otherwise exactly one
    // of the two shows.
    const PlayFabChatState& chat = PfdSaveGame::Get<PlayFabChatState>();
    _chatEnabledButton->SetActive(!chat.IsBanned && chat.IsChatEnabled);
    _chatDisabledButton->SetActive(!chat.IsBanned && !chat.IsChatEnabled);
    RefreshNotifications();
    RefreshTargetedAds();
}

// The switch shows on only if the notifications exist, the player wants them and the device allows
// them. A wish for notifications on a device that forbids them is therefore drawn as off, while
// the stored preference stays as it is.
void UISettingsPopup::RefreshNotifications() {
    const Ref<PfdLocalNotifications> notifications = PfdLocalNotifications::Instance();
    ShowSwitch(_notificationsOn, _notificationsOff,
               notifications && notifications->GetUserPreference() &&
                   notifications->GetPermissionAvailability() == NotificationPermissionAvailability::Allowed);
}

void UISettingsPopup::OnPause(bool paused) {
    // Only the return to the game matters, and only while the popup is open; the saved preference
    // is read, not changed.
    if (!paused && IsActive()) RefreshNotifications();
}

void UISettingsPopup::OnFocus(bool focused) {
    if (focused && IsActive()) RefreshNotifications();
}

void UISettingsPopup::RefreshTargetedAds() {
    // With no ads to tailor the choice means nothing, so the whole toggle is hidden and the tweens
    // below are skipped.
    if (AdManager::AreAllAdsDisabled()) {
        _adsToggleObject->SetActive(false);
        return;
    }
    const bool on = PfdSaveGame::Get<ApplicationState>().IsTargetedAdsEnabled;
    // Also runs when some other switch is flipped; the tweens then head for the values that the
    // toggle already has.
    UiTween::Tint(_toggleFiller, on ? _targetedAdsColorOn : _targetedAdsColorOff, KnobSeconds);
    UiTween::AnchoredMoveX(_toggleSector, on ? KnobTravel : -KnobTravel, KnobSeconds);
}

// The pointer to member lets one method serve every flag of ApplicationState. The flag changes
// before RefreshSwitches, which reads it back from the save.
bool UISettingsPopup::Flip(bool ApplicationState::* flag) {
    bool& value = PfdSaveGame::Get<ApplicationState>().*flag;
    value = !value;
    PfdSaveGame::SetDirty<ApplicationState>();
    RefreshSwitches();
    return value;
}

// Both events carry the state after the flip. Turning the music on sends toggle_mute_music with
// enabled true and the key "on", although the event's name speaks of muting.
void UISettingsPopup::FlipAndReport(bool ApplicationState::* flag, const char* customEvent, const char* designEvent) {
    const bool on = Flip(flag);
    Analytics::CustomEvent(customEvent, Json::Object({{"enabled", on}}));
    Analytics::DesignEvent(designEvent, {.Key1 = on ? "on" : "off"});
}

void UISettingsPopup::OnToggleVibrate() {
    FlipAndReport(&ApplicationState::IsVibrationsEnabled, "toggle_vibration", "haptic");
}

void UISettingsPopup::OnToggleMusic() {
    FlipAndReport(&ApplicationState::IsMusicEnabled, "toggle_mute_music", "music");
}

void UISettingsPopup::OnToggleSound() {
    FlipAndReport(&ApplicationState::IsSoundsEnabled, "toggle_mute", "sound");
}

// Uses Flip alone, so unlike the vibration, music and sound switches this one sends no event.
void UISettingsPopup::OnToggleTargetedAds() {
    Flip(&ApplicationState::IsTargetedAdsEnabled);
}

void UISettingsPopup::OnToggleNotifications() {
    const Ref<PfdLocalNotifications> notifications = PfdLocalNotifications::Instance();
    if (!notifications) return;
    // A forbidden permission cannot be lifted from this switch, so the player is sent to another
    // popup and the preference is left untouched.
    if (notifications->GetPermissionAvailability() == NotificationPermissionAvailability::Forbidden) {
        if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->EnableNotificationsPopup)
            ui->EnableNotificationsPopup->Open();
        return;
    }
    const bool on = !notifications->GetUserPreference();
    notifications->SetUserPreference(on);
    // Drawn at once from what is known now. If the device has still to ask the player,
    // RequestPermission draws the switch again after the answer.
    RefreshNotifications();
    Analytics::DesignEvent("notifications", {.Key1 = on ? "on" : "off"});
    if (on) RequestPermission();
    Analytics::CustomEvent("toggle_notifications", Json::Object({{"enabled", on}}));
}

// Nobody awaits this task, so a failure is logged here instead of being passed on. The refresh
// follows in either case, and the switch ends up showing what the device really allows. The caller
// has already checked that the notifications exist.
Task<> UISettingsPopup::RequestPermission() {
    try {
        co_await PfdLocalNotifications::Instance()->RequestPermissionAsync();
    } catch (const std::exception& error) {
        Log::Exception(error, "The notification permission");
    }
    RefreshNotifications();
}

// The chat flag lives in PlayFabChatState, out of reach of Flip, so the steps are repeated here:
// change, mark for saving, redraw. The change is then queued for the backend.
void UISettingsPopup::ToggleChat() {
    PlayFabChatState& chat = PfdSaveGame::Get<PlayFabChatState>();
    chat.IsChatEnabled = !chat.IsChatEnabled;
    PfdSaveGame::SetDirty<PlayFabChatState>();
    RefreshSwitches();
    QueueForUpload(GameRecordType::UpdateChatEnabled);
    PfdSaveGame::SetDirty<PlayFabState>();
    // The team page shows the texts again, or leaves them out, from scratch.
    if (const Ref<UITeam> page = UIManager::Instance()->Teams) page->ClearChatMessages();
    // Comes after the page's entries are cleared, so the reload builds them anew under the changed
    // setting.
    if (const Ref<PlayfabChatModule> teamChat = PlayfabChatModule::Instance()) teamChat->LoadChat(false, true, true);
}

void UISettingsPopup::OpenPrivacyPolicy() {
    OpenLink(_privacyPolicyUrl);
}

void UISettingsPopup::OpenTermsAndConditions() {
    OpenLink(_termsAndConditionsUrl);
}

// The screen is covered before the consent form is asked for and uncovered after it has finished.
Task<> UISettingsPopup::OpenGDPR() {
    if (ApplicationInfo::IsEditor()) co_return;
    const Ref<UIFade> fade = UIManager::Instance()->Fade;
    // Turns the fade's callback into something the coroutine can await; the lambda keeps its own
    // copy of the source.
    const CompletionSource<> covered;
    fade->FadeIn(false, [covered] { covered.SetResult(); });
    co_await covered.GetTask();
    // A failure must not leave this method early, or the FadeOut below would be skipped and the
    // screen would stay covered.
    try {
        co_await PrivacyService::Instance().ShowConsentManagement(ConsentKind::AdsTailoring);
    } catch (const std::exception& error) {
        Log::Exception(error, "consent management");
    }
    fade->FadeOut(false);
}

void UISettingsPopup::OnClickSupportButton() {
    HelpDesk::Instance().SetSDKLanguage(
        LocalizationHelper::ConvertToLanguageCode(LocalizationHelper::DeviceLanguage()));
    const std::shared_ptr<ICustomerSupport> support = TarvoBridgeServices::GetCustomerSupport();
    if (!support) return Log::Warning("No Customer Support Available.");
    // Only a HelpDeskSupport is initialised on demand and given the player's metadata; another
    // kind of support gets an empty Json and is expected to be initialised already.
    const bool isHelpDesk = std::dynamic_pointer_cast<HelpDeskSupport>(support) != nullptr;
    if (isHelpDesk && !support->IsInitialised()) support->Initialize();
    // If the initialisation has not finished by now, this tap shows nothing and a later one can.
    if (support->IsInitialised()) support->ShowFAQs(isHelpDesk ? GetHelpshiftFAQMetadata() : Json());
}

// Changes no state: a light vibration is all that answers the tap.
void UISettingsPopup::DummyCallback() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

// Built anew at each call from the current settings. HasLikedFacebook belongs to the group's link
// and HasLikedFacebookMainPage to the page's, so the two pay independently of each other.
std::vector<UISettingsPopup::SocialPage> UISettingsPopup::SocialPages() const {
    const GameSettings& settings = IApp::Settings();
    return {
        {_facebookGroupButton, settings.FacebookGroupLinkWeb, settings.FacebookGroupLinkIOS,
         settings.CoinRewardFacebookGroup, &ApplicationState::HasLikedFacebook, "facebook_like"},
        {_facebookPageButton, settings.FacebookPageLinkWeb, settings.FacebookPageLinkIOS,
         settings.CoinRewardFacebookPage, &ApplicationState::HasLikedFacebookMainPage, "facebook_page_click"},
        {_instagramPageButton, settings.InstagramPageLinkWeb, settings.InstagramPageLinkIOS,
         settings.CoinRewardInstagramPage, &ApplicationState::HasLikedInstagramPage, "instagram_page_click"},
    };
}

// A link wears its reward badge for as long as its visited flag is false.
void UISettingsPopup::RefreshSocialNotificationAndRewards() {
    RefreshHomeNotification();
    for (const SocialPage& page : SocialPages())
        page.Link->SetRewardContainerActive(!(PfdSaveGame::Get<ApplicationState>().*page.Visited));
}

// Takes the page by value because the coroutine goes on after its caller's copy may be gone.
Task<> UISettingsPopup::Visit(SocialPage page) {
    // Only an iOS build outside the editor uses the phone address; every other platform opens the
    // web address.
    const bool onPhone =
        ApplicationInfo::TargetRuntimePlatform() == TargetRuntimePlatform::IOs && !ApplicationInfo::IsEditor();
    OpenLink(onPhone ? page.PhoneAddress : page.WebAddress);
    co_await WaitSeconds(VisitSeconds);
    // Tested only now: a second tap during the wait must not pay again.
    if (!std::exchange(PfdSaveGame::Get<ApplicationState>().*page.Visited, true)) PayForVisit(page);
    // Reached for repeated visits too, so following a link always closes the popup, paid or not.
    ClosePopup();
}

// Visit has already set the visited flag, so this only has to mark the state for saving, clear the
// badge and pay. The coins are granted before any animation is considered, so a missing home
// screen costs the player nothing.
void UISettingsPopup::PayForVisit(const SocialPage& page) {
    PfdSaveGame::SetDirty<ApplicationState>();
    RefreshSocialNotificationAndRewards();
    Require(IGameResourcesManager::Instance, "the resources manager")
        ->GrantRewards(RewardType::Coin, page.Coins, page.AnalyticsSource);
    // Follows the grant, so the send that it triggers starts with the coins already in place.
    QueueForUpload(GameRecordType::PersistentSettings);
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->HomeCollectAnimations) {
        ui->AnimationQueue->AddInterval(PauseBeforeCoins);
        ui->HomeCollectAnimations->GiveCoins({}, page.Coins);
    }
}

} // namespace pitfold
