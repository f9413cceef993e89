// How a feature answers the home screen, the player and the levels.

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/IConnectivityManager.h"
#include "game/config/GameState.h"
#include "game/config/IGameManager.h"
#include "game/framework/HomeRequests.h"
#include "game/gameflow/SessionStart.h"
#include "game/meta/template/MetaFeatureController.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureNotificationsHandler.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/ui/IMetaFeatureBadgeViewModel.h"
#include "game/meta/template/ui/IMetaFeatureBadgeWidget.h"
#include "game/meta/template/ui/IMetaFeatureBannerViewModel.h"
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"
#include "game/notifications/Notification.h"
#include "game/progression/LevelCompletedData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/ApplicationState.h"
#include "game/ui/home/ShowTutorialHandOverlayCommand.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

using enum MetaFeatureScreenKind;
using Invitation = InvitationParameters::Type;

// Without a session the count reads 0, so the "== 1" test for AutoPopup fails rather than inviting
// a player whose session is unknown.
int GamesOfSession() {
    SessionStart* const session = MetaFeatureServices::Session();
    return session ? session->CurrentGamesOfSession : 0;
}

} // namespace

// The home visit

Task<> MetaFeatureController::CheckScreensToOpenAsync() {
    // Without a logic service the visit ends here, before the state or the model is read.
    if (!_logicService) co_return;
    using enum MetaFeatureHomeScreenEnterMode;
    MetaFeatureHomeScreenEnterMode mode = Normal;
    // The mode has to be worked out before the hook below runs, because that hook sets this flag.
    // The first visit of a session gives FirstInDay or FirstInSession, and later ones find the
    // flag set and stay Normal.
    if (!State()->HomeScreenEnteredThisSession) {
        const auto application = PfdSaveGame::TryGet<ApplicationState>();
        // When there is no application state to tell whether the day has changed, the visit counts
        // as FirstInSession.
        mode = application && application->HasLaunchDayChangedSinceLastLaunch() ? FirstInDay : FirstInSession;
    }
    co_await OnHomeScreenEnterAsync(mode);
}

// Runs the visit in a fixed order: rewards, onboarding, main screen, finished screen. The template
// ignores the mode. An override that does not call this one must set HomeScreenEnteredThisSession
// itself, or CheckScreensToOpenAsync takes every visit for the session's first.
Task<> MetaFeatureController::OnHomeScreenEnterAsync(MetaFeatureHomeScreenEnterMode) {
    // Read by OnOnboardingStartAsync: while it is true, joining lasts until the main screen
    // closes, so the rest of the visit does not run over that screen.
    _shouldOpenMainCommandWait = true;
    State()->HomeScreenEnteredThisSession = true;
    co_await HandleAutoRewardsAsync();
    co_await HandleAutoOnboardingAsync();
    // The model is asked after the awaits above, so whatever the rewards or the onboarding changed
    // counts here.
    if (_model->ShouldShowMainScreen()) co_await CreateShowMainPopupRequest();
    if (_model->ShouldShowFinishedScreen()) co_await CreateShowFinishedPopupRequest();
    _shouldOpenMainCommandWait = false;
}

Task<> MetaFeatureController::HandleAutoRewardsAsync() {
    // A finished feature that claims by itself gets a Mandatory popup, and the return keeps the
    // second test from asking for the reward screen again. In other cases the reward screen comes
    // as UnclaimedRewards, if the model wants it.
    if (_model->ShouldAutoClaimRewards() && _model->GetCurrentFeatureStatus() == MetaFeatureStatus::Finished &&
        _model->HasPendingRewards()) {
        co_await CreateRewardsAutoPopup(true);
        co_return;
    }
    if (_model->ShouldShowRewardScreen()) co_await CreateRewardsAutoPopup(false);
}

Task<> MetaFeatureController::HandleAutoOnboardingAsync() {
    // Past this point the player has yet to join and has not seen the invitation this session. In
    // other cases _shouldOpenMainCommandWait stays set until the caller clears it.
    if (_model->GetCurrentFeatureStatus() != MetaFeatureStatus::WaitingToOnboard ||
        _model->HasShownOnboardingPopupThisSession())
        co_return;
    bool ask = false;
    switch (_model->Config->OnboardingMode) {
        using enum MetaFeatureOnboardingMode;
    case Manual: break;
    // The first event invites at any count; later ones need the session's count to be exactly 1. A
    // returning player is therefore not asked at 0, asked at 1, and not asked at 2.
    case AutoPopup: ask = _model->IsFirstEventPlayed(false) || GamesOfSession() == 1; break;
    case ItemSpawnEvent: ask = _model->IsFirstEventPlayed(false); break;
    // Asks on each session's visit until the popup has been opened once, whether or not this is
    // the first event.
    case LevelEvent: ask = !_model->HasOpenedOnboardingPopup(); break;
    default: throw std::out_of_range("OnboardingMode");
    }
    if (ask) co_await CreateShowOnboardingPopupRequest();
    if (_model->ShouldShowRewardScreen()) co_await CreateRewardsAutoPopup(false);
    // The finished screen takes precedence: the main screen is requested here when the finished
    // one is not due.
    if (_model->ShouldShowFinishedScreen())
        co_await CreateShowFinishedPopupRequest();
    else if (_model->ShouldShowMainScreen())
        co_await CreateShowMainPopupRequest();
    _shouldOpenMainCommandWait = false;
}

// Requests to the pop-up and tutorial managers

std::function<Task<bool>()> MetaFeatureController::WhileAlive(Task<bool> (MetaFeatureController::*show)()) {
    // The lambda holds a Ref instead of a bare `this` and tests it when the manager calls, which
    // may be after the controller is gone. It is not a coroutine itself: it hands back the
    // member's task, so its captures are not needed once that task suspends.
    const Ref<MetaFeatureController> self = this;
    return [self, show] { return self ? (self.Get()->*show)() : Task<bool>::Completed(false); };
}

Task<> MetaFeatureController::RegisterPopup(TriggerType type, std::function<Task<bool>()> show) {
    return HomeRequests::Popup({_model->AutoPopupTriggerSource(), type, std::move(show)});
}

// Picks the manager and the priority. On a first event with a tutorial, the request goes to the
// tutorial manager. Otherwise a first event whose popup was not opened yet is Mandatory, while a
// first event already opened, or any later event, is EventStart.
Task<> MetaFeatureController::CreateShowOnboardingPopupRequest() {
    const bool firstEver = _model->IsFirstEventPlayed(false);
    if (_model->Config->OnboardingTutorial && firstEver)
        return HomeRequests::Tutorial(WhileAlive(&MetaFeatureController::ShowOnboardingRequest));
    // The first invitation of a cycle takes a visit of its own; one that was closed comes back as a start, in its
    // turn, and leaves the visit's other popups their place.
    return RegisterPopup(firstEver && !_model->HasOpenedOnboardingPopup() ? TriggerType::Mandatory
                                                                          : TriggerType::EventStart,
                         WhileAlive(&MetaFeatureController::ShowOnboardingRequest));
}

Task<> MetaFeatureController::CreateShowMainPopupRequest() {
    // The status is read when the request is made, so it settles the popup's trigger and not what
    // the screen shows later.
    const bool finished = _model->GetCurrentFeatureStatus() == MetaFeatureStatus::Finished;
    return RegisterPopup(finished ? TriggerType::EventEnd : TriggerType::EventProgress,
                         WhileAlive(&MetaFeatureController::ShowMainRequest));
}

Task<> MetaFeatureController::CreateShowFinishedPopupRequest() {
    return RegisterPopup(TriggerType::EventEnd, WhileAlive(&MetaFeatureController::ShowFinishedRequest));
}

Task<> MetaFeatureController::CreateRewardsAutoPopup(bool isMandatory) {
    return RegisterPopup(isMandatory ? TriggerType::Mandatory : TriggerType::UnclaimedRewards,
                         WhileAlive(&MetaFeatureController::ShowRewardRequest));
}

Task<bool> MetaFeatureController::ShowOnboardingRequest() {
    co_await ShowOnboardPopup();
    co_return true;
}

Task<bool> MetaFeatureController::ShowMainRequest() {
    co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Main), true);
    co_return true;
}

Task<bool> MetaFeatureController::ShowFinishedRequest() {
    IConnectivityManager* connectivity = MetaFeatureServices::Connectivity();
    // Checked when the popup's turn comes, not when it is registered, so a connection lost in
    // between counts. False reports that nothing was shown. Without a connectivity manager the
    // screen opens.
    if (_model->RequiresOnlineConnectionForEndFlow() && connectivity && !connectivity->IsConnected()) co_return false;
    co_await ShowFinishedPopup();
    co_return true;
}

Task<bool> MetaFeatureController::ShowRewardRequest() {
    co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Reward), true);
    co_return true;
}

// The screens

Task<> MetaFeatureController::ShowOnboardPopup() {
    // The overlay command exists only if OnBadgeInit found a badge. Without it, even a first event
    // with a tutorial falls through to the plain screens.
    if (_model->Config->OnboardingTutorial && _model->IsFirstEventPlayed(false) && _showTutorialHandOverlayCommand) {
        co_await _showTutorialHandOverlayCommand->Execute();
        if (_badge) _badge->InitOnClick();
        co_return;
    }
    co_await ShowOnboardPopupInternal();
}

// Shows the invitation without the tutorial hand. The overlay command calls this method and not
// ShowOnboardPopup, which would execute the command again from inside itself.
Task<> MetaFeatureController::ShowOnboardPopupInternal() {
    if (const auto onboarding = OpenCommand(Onboarding)) {
        co_await MetaFeatureOpenScreenCommand::Run(onboarding, true);
    } else {
        // A feature without an onboarding screen introduces itself with the info screen on its
        // first event, then opens the main screen in either case.
        if (_model->IsFirstEventPlayed(false) && !_model->HasShownOnboardingPopupThisSession())
            co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Info), true);
        co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Main), true);
    }
    // Holds the caller until an onboarding started from the screen just shown has finished.
    while (_model->IsOnboarded() && State()->IsOnboarding)
        co_await NextFrame();
}

// Falls back to the main screen when the feature has no finished screen. Pending rewards are
// looked up after that screen has closed, so rewards claimed on it do not bring up the reward
// screen.
Task<> MetaFeatureController::ShowFinishedPopup() {
    co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Finished) ? OpenCommand(Finished) : OpenCommand(Main), true);
    if (_model->AutoClaimPendingRewardsOnFinishedScreenClose() && _model->HasPendingRewards())
        co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Reward), true);
}

// Joining and declining

void MetaFeatureController::TrackInvitation(InvitationParameters invitation) {
    if (_analyticsHandler) _analyticsHandler->OnFeatureInvited(invitation);
}

// The acceptance is recorded first, in every mode. For LevelEvent the method then stops at opening
// the start-game screen, and Onboard() is not called from here.
void MetaFeatureController::OnboardingStart() {
    TrackInvitation({Invitation::Home, true});
    if (_model->Config->OnboardingMode == MetaFeatureOnboardingMode::LevelEvent) {
        // The player joins through the level that this starts.
        if (const auto screens = MetaFeatureServices::Screens(); screens && screens->StartGame)
            screens->StartGame->Open();
        return;
    }
    (void)OnOnboardingStartAsync();
}

// Unlike the home invitation, the banner has no detour for LevelEvent: accepting joins at once.
void MetaFeatureController::OnboardingStartFromBanner() {
    TrackInvitation({Invitation::EolBanner, true});
    (void)OnOnboardingStartAsync();
}

void MetaFeatureController::OnboardingDeclined() {
    TrackInvitation({Invitation::Home, false});
    // Such a feature joins the player anyway.
    if (_model->Config->OnboardingMode == MetaFeatureOnboardingMode::ItemSpawnEvent) (void)OnOnboardingStartAsync();
}

// Records the answer and nothing more, even for ItemSpawnEvent, where declining at home still
// joins the player.
void MetaFeatureController::OnboardingDeclinedFromBanner() {
    TrackInvitation({Invitation::EolBanner, false});
}

// Joins the player, then shows the screens. IsOnboarding brackets the whole of it, and
// ShowOnboardPopupInternal polls that flag each frame to hold the home visit.
Task<> MetaFeatureController::OnOnboardingStartAsync() {
    // The local pointer keeps this state alive across the awaits, and the flag is cleared on the
    // same object it was set on.
    const std::shared_ptr<MetaFeatureState> state = State();
    state->IsOnboarding = true;
    try {
        // Must come before the banner's event and the screens, which are to find the player
        // already joined.
        _logicService->Onboard();
        if (_bannerViewModel) _bannerViewModel->OnOnboarded.Raise();
        if (_model->IsFirstEventPlayed(true)) co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Info), true);
        // During a home visit this waits for the main screen to close, which keeps IsOnboarding
        // set until then. Outside a visit nothing needs holding up.
        co_await MetaFeatureOpenScreenCommand::Run(OpenCommand(Main), _shouldOpenMainCommandWait);
    } catch (const std::exception& error) {
        Log::Exception(error, "MetaFeatureController: onboarding " + FeatureName());
    }
    // Stands after the catch so that a failed onboarding clears the flag too. Left set, it would
    // keep the loop in ShowOnboardPopupInternal waiting for as long as the player counts as
    // joined.
    state->IsOnboarding = false;
}

// The badge, the reward screen and the main screen

Task<> MetaFeatureController::OnHomeScreenRefreshAsync(bool) {
    // A failing badge animation is logged and goes no further, so it cannot break the refresh for
    // the caller, and ForceOnHomeScreenRefresh can drop the task.
    try {
        if (_badgeViewModel) co_await _badgeViewModel->ProcessHomeAnimationsAsync();
    } catch (const std::exception& error) {
        Log::Exception(error, "MetaFeatureController: home refresh of " + FeatureName());
    }
}

void MetaFeatureController::ForceOnHomeScreenRefresh() {
    (void)OnHomeScreenRefreshAsync(true);
}

void MetaFeatureController::OnBadgeInit() {
    if (!_model->Config->OnboardingTutorial || !_badge) return;
    const Ref<MetaFeatureController> self = this;
    // The callback outlives this call, so it tests the Ref and completes at once if the controller
    // is gone.
    _showTutorialHandOverlayCommand = std::make_shared<ShowTutorialHandOverlayCommand>(
        _badge.As<Component>()->GetNode(), _badge->GetButton(),
        [self] { return self ? self.Get()->ShowOnboardPopupInternal() : Task<>::Completed(); });
}

void MetaFeatureController::OnConnectivityChanged(bool, const std::string&) {
    if (_badgeViewModel) _badgeViewModel->CacheData();
}

void MetaFeatureController::ClaimPendingRewards() {
    // The claim comes before CacheData, so the badge takes its data after the rewards have been
    // handed over.
    _logicService->ClaimPendingRewards(FeatureName());
    if (_badgeViewModel) _badgeViewModel->CacheData();
}

void MetaFeatureController::OnMainScreenClosed() {
    // Subtracts as doubles and narrows afterwards. As floats, 20000000 and 20000001 would be the
    // same number and the time between them would come out as 0.
    if (_analyticsHandler) _analyticsHandler->TrackMenuClosed(float(Time::Real() - _mainScreenOpenedAt));
    _logicService->MainScreenClosed();
}

// The levels

void MetaFeatureController::OnLevelSetup() {
    _logicService->LevelSetup();
}

void MetaFeatureController::OnLevelStarted(bool revived) {
    // A revive continues the same level and reaches the service through PlayerRevived instead.
    // Whether the level counts is passed on rather than tested here, so the service also hears of
    // starts that do not count.
    if (!revived) _logicService->LevelStarted(_model->ShouldTriggerProgression());
}

void MetaFeatureController::OnLevelCompleted(const LevelCompletedData& data) {
    // Break-time levels, and levels played while progression is off, reach neither the service nor
    // the analytics.
    if (data.IsBreakTime || !_model->ShouldTriggerProgression()) return;
    _logicService->LevelCompleted(data);
    if (_analyticsHandler) _analyticsHandler->OnLevelCompleted();
}

// Serves both a lost level and a quit one. The service is told which it was; the analytics call is
// the same for both.
void MetaFeatureController::OnLevelFailed(bool quit) {
    if (!_model->ShouldTriggerProgression()) return;
    _logicService->LevelFailed(quit);
    if (_analyticsHandler) _analyticsHandler->OnLevelFailed();
}

void MetaFeatureController::OnPlayerRevived() {
    if (_model->ShouldTriggerProgression()) _logicService->PlayerRevived();
}

void MetaFeatureController::OnApplicationQuit() {
    IGameManager* const game = MetaFeatureServices::Game();
    // Leaving the application in the middle of a level counts as quitting that level. From any
    // other game state nothing is recorded.
    if (game && game->State() == GameState::Playing) OnLevelFailed(true);
}

void MetaFeatureController::OnFeatureEnded(EndReasonType endReasonType) {
    _logicService->FeatureEnded();
    if (_analyticsHandler) _analyticsHandler->OnFeatureEnded(endReasonType);
}

// The backend

Task<> MetaFeatureController::OnPlayerSetTeamData(SetTeamDataMode) {
    return Task<>::Completed();
}

std::string MetaFeatureController::GetBackendSnapshot() const {
    // This text does not survive a round trip: GetStateFromBackendString refuses it, so it cannot
    // overwrite a saved state.
    if (!_model) return "null";
    return ToJson<MetaFeatureState>(*_model->State).Dump();
}

std::shared_ptr<MetaFeatureState> MetaFeatureController::GetStateFromBackendString(const std::string& data) const {
    const Json json = Json::Parse(data);
    // A snapshot of null would otherwise replace the state with a new player's.
    if (!json.IsObject()) throw std::invalid_argument("The snapshot is not a state: " + data);
    // Created from the feature's own state type, so the result may be a class derived from
    // MetaFeatureState. The check above lets "{}" through to this point but throws for "null" or
    // "[1]".
    auto state = std::dynamic_pointer_cast<MetaFeatureState>(GetStateType().Create());
    ReadJson<MetaFeatureState>(json, *Require(state, "a feature state"));
    return state;
}

void MetaFeatureController::RestoreFromBackend(const std::string& data) {
    Log::Guarded(
        [&] {
            // Parsed in full before the save is touched, so a snapshot that throws leaves the
            // saved state as it was. Replace works on the save; this method does not touch the
            // running model.
            const std::shared_ptr<MetaFeatureState> state = GetStateFromBackendString(data);
            Require(MetaFeatureServices::Save(), "the save")->Replace(GetStateType(), state);
            Log::Info("MetaFeatureController: Setting {} state from backend: {}", GetStateType().Name(), data);
        },
        "MetaFeatureController: " + FeatureName() + " could not restore its state");
}

std::vector<Notification> MetaFeatureController::ScheduleNotifications() {
    // The model is needed for whether the player has joined, so before it exists the list is empty
    // even if there is a handler.
    if (!_notificationsHandler || !_model) return {};
    return _notificationsHandler->ScheduleNotifications(MetaFeatureServices::Clock()->UtcNow(), _model->IsOnboarded());
}

} // namespace pitfold
