/*
 * Carries out the season pass steps as commands whose bool result tells the chain whether to go
 * on. Steps that need an answer open a screen with actions that set a shared flag, then poll that
 * flag through WaitForAnswer, which also ends when the screen closes. Joining writes the
 * enrollment into the model and the saved state before it sets its flag, so the waiting command
 * reads the new enrollment when it resumes. The bank and rewards popups work on the last season
 * that is over and are passed over while its claims are held back.
 */
#include "game/meta/seasonpass/commands/SeasonPassCommands.h"

#include "core/async/Wait.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/seasonpass/LogicService.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/util/async/AsyncHelpers.h"

namespace pitfold {
namespace {

constexpr int PollMilliseconds = 100;
constexpr int64_t RewardAnimationSettleMilliseconds = 300;

// Turns the closing of a screen into a flag that can be polled beside the answer. The flag is
// shared because this task may still be running after the waiter has gone on.
Task<> WatchClose(Ref<UIScreenBase> screen, std::shared_ptr<bool> closed) {
    co_await UIProxy::WaitForScreenToCloseAsync(screen);
    *closed = true;
}

// Without a saved account both entries are empty strings, so the keys are present either way. The
// premium screen gets its account under these info screen keys too.
void PutAccount(ScreenParameters& parameters) {
    const auto account = PfdSaveGame::TryGet<AccountState>();
    parameters[UISeasonPassInfoScreen::PlayerName] = account ? account->DisplayName() : std::string();
    parameters[UISeasonPassInfoScreen::PlayerAvatar] = account ? account->AvatarPictureId() : std::string();
}

// Starts an animation and returns once it has called onComplete, but not before the settle time is
// over. With 300 ms, an animation that ends after 100 ms still holds the caller for 300, and one
// of 500 ms is waited for by polling after the first 300. The callback must come, since nothing
// else ends the wait.
Task<> PlayAndWait(std::function<void(Action onComplete)> play, int64_t settleMilliseconds) {
    const auto done = std::make_shared<bool>(false);
    play([done] { *done = true; });
    if (settleMilliseconds > 0) co_await Delay(settleMilliseconds);
    co_await AsyncHelpers::WaitUntilAsync([done] { return *done; }, PollMilliseconds);
}

} // namespace

namespace SeasonPassScreenWaits {

Task<> WaitForAnswer(Ref<UIScreenBase> screen, std::shared_ptr<bool> answered) {
    // The answer normally comes from the screen's own buttons. A screen that could not open, closed by itself or went
    // with its scene gives none, and must not keep the home checks waiting.
    if (!screen) co_return;
    const auto closed = std::make_shared<bool>(false);
    // Not awaited, so that it runs beside the polling below; awaiting it would ignore an answer
    // until the screen had closed.
    WatchClose(screen, closed);
    co_await AsyncHelpers::WaitUntilAsync([screen, answered, closed] { return *answered || *closed || !screen; },
                                          PollMilliseconds);
}

} // namespace SeasonPassScreenWaits

// Returns true with or without a badge, because a missing home screen is no reason to stop the
// chain. The badge is only asked for while Home exists.
Task<bool> CheckBadgeCommand::ExecuteCommand(std::any) {
    const Ref<UIManager> screens = SeasonPassServices::Screens();
    if (const Ref<UISeasonPassBadge> badge = screens ? screens->Home ? UISeasonPassBadge::Current() : nullptr : nullptr)
        co_await badge->AnimateBadgeUpdate();
    co_return true;
}

OnboardingRequiredCommand::OnboardingRequiredCommand(std::shared_ptr<SeasonPassModel> model,
                                                     std::shared_ptr<SeasonPassState> state,
                                                     OnboardingType onboardingType)
    : _model(std::move(model)), _state(std::move(state)), _onboardingType(onboardingType) {}

// Rewards that are held until the services' copy arrives do not count as pending. Otherwise an
// enrolled player would be sent down the chain to popups that then show nothing.
bool OnboardingRequiredCommand::HasPendingRewards() const {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    const auto previous = state ? state->LastSeasonOver() : nullptr;
    if (!previous) return false;
    const bool claimsHeld = state && SeasonPassServices::AwaitsTheServicesCopy(state->ServerStateKey());
    return !claimsHeld && (!previous->GetAllUnclaimedRewards().empty() || !previous->Bank.IsClaimed);
}

// For the types other than Tutorial, an enrolled player with nothing pending gets false and the
// chain ends. An enrolled player with an unclaimed reward gets true without an invitation, so the
// chain can reach the popups for the last season. A player who is not enrolled in a running season
// sees the invitation first.
Task<bool> OnboardingRequiredCommand::ExecuteCommand(std::any) {
    // Without a state the season counts as the player's first.
    const bool isFirst = _state ? _state->IsFirstSeasonPass() : true;
    if (_onboardingType == OnboardingType::Tutorial) {
        // The result of the screen is ignored: the walk-through goes on after a join, after a
        // refusal and when the screen did not open.
        co_await OpenOnboardingScreenAsync(_model, _userInteracted, isFirst);
        co_return true;
    }
    const bool pending = HasPendingRewards();
    if ((_model->IsEnrolled() || _model->IsExpired()) && !pending) co_return false;
    if (_model->IsEnrolled()) co_return true;
    if (_onboardingType == OnboardingType::AutoPopup) {
        // With the pop-up manager on, the request is only queued here and shown later in the visit, so the popup
        // itself leads on to the bank and the unclaimed rewards after a join; this run of the chain ends here.
        // Only the season's first invitation takes a visit of its own; one that was closed comes back as a start,
        // in its turn, and leaves the visit's other popups their place.
        const auto seen = PfdSaveGame::TryGet<SeasonPassLocalViewState>();
        const bool shown = seen && seen->InvitationShownForSeason == _model->StartDate;
        // The callback captures copies and shared pointers, not this, because it runs after this
        // coroutine has returned. For a season with start date D, the first visit finds another
        // date stored and asks as Mandatory; once the invitation has opened, D is stored and later
        // visits ask as EventStart.
        co_await HomeRequests::Popup({TriggerSource::SeasonPass,
                                      shown ? TriggerType::EventStart : TriggerType::Mandatory,
                                      [model = _model, answered = _userInteracted, isFirst, next = NextCommand()] {
                                          return ShowThenContinueAsync(model, answered, isFirst, next);
                                      }});
        co_return false;
    }
    co_await OpenOnboardingScreenAsync(_model, _userInteracted, isFirst);
    // Enrollment decides, not the closing of the screen: a player who closed the invitation ends
    // the chain here.
    co_return _model->IsEnrolled();
}

// Opens the invitation and returns after it was answered or closed. The result only tells whether
// the screen opened, so callers read IsEnrolled to learn whether the player joined.
Task<bool> OnboardingRequiredCommand::OpenOnboardingScreenAsync(std::shared_ptr<SeasonPassModel> model,
                                                                std::shared_ptr<bool> answered,
                                                                bool isFirstSeasonPass) {
    ScreenParameters parameters;
    parameters[UISeasonPassOnBoardingScreen::SeasonPassUIModel] = model;
    parameters[UISeasonPassOnBoardingScreen::OnContinueClickActionAction] =
        Action([model, answered] { EnrollInSeasonPass(model, answered); });
    parameters[UISeasonPassOnBoardingScreen::OnCloseButtonClickedAction] =
        Action([answered] { SkipEnrollment(answered); });
    parameters[UISeasonPassOnBoardingScreen::IsFirstSeasonPass] = isFirstSeasonPass;
    const Ref<UIScreenBase> screen =
        co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassOnBoarding, parameters);
    // Leaves before the invitation is recorded, so a screen that failed to open does not use up
    // the season's Mandatory turn.
    if (!screen) co_return false;
    if (const auto seen = PfdSaveGame::TryGet<SeasonPassLocalViewState>()) {
        // Recorded as soon as the screen is open rather than after the answer, so an invitation
        // that is left unanswered counts as shown as well.
        seen->InvitationShownForSeason = model->StartDate;
        PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
    }
    co_await SeasonPassScreenWaits::WaitForAnswer(screen, answered);
    co_return true;
}

Task<bool> OnboardingRequiredCommand::ShowThenContinueAsync(std::shared_ptr<SeasonPassModel> model,
                                                            std::shared_ptr<bool> answered, bool isFirstSeasonPass,
                                                            std::shared_ptr<BaseCommand> next) {
    const bool shown = co_await OpenOnboardingScreenAsync(model, answered, isFirstSeasonPass);
    // The rest of the chain needs both an opened screen and a join. The last command of a chain
    // has no next, hence the null check.
    if (shown && model->IsEnrolled() && next) co_await next->Execute();
    co_return shown;
}

// Runs as the action of the continue button. The model is changed before the flag is set, because
// the waiting command checks IsEnrolled once it sees the flag. A failure is logged and sets the
// flag too, so the wait ends in either case.
void OnboardingRequiredCommand::EnrollInSeasonPass(std::shared_ptr<SeasonPassModel> model,
                                                   std::shared_ptr<bool> answered) {
    try {
        const auto state = PfdSaveGame::TryGet<SeasonPassState>();
        model->EnrollmentDate = SeasonPassProxy::GetSecuredDateTime().ToUnixSeconds();
        model->SetIsEnrolled(true);
        if (state) {
            // The saved state takes over this very model object, so later changes to the model are
            // changes to the saved season. SetDirty comes after the assignment to mark it for
            // saving.
            state->CurrentSeasonPass = model;
            PfdSaveGame::SetDirty<SeasonPassState>();
        }
        *answered = true;
        SeasonPassLogger::Log("Enrolled in Season Pass Date: " +
                              DateTime::FromUnixSeconds(model->EnrollmentDate).ToString());
        SeasonPassUtils::SyncWithBackend();
        // Not awaited: this is a plain function called from a button, and the checkpoint goes on
        // by itself.
        FinishEnrollment(model->EnrollmentDate);
    } catch (const std::exception& error) {
        *answered = true;
        Log::Exception(error, "EnrollInSeasonPass");
    }
}

void OnboardingRequiredCommand::SkipEnrollment(std::shared_ptr<bool> answered) {
    // A close that follows a join finds the flag already set and is not logged as a refusal.
    if (!*answered) SeasonPassLogger::Log("Enrollment skipped");
    *answered = true;
}

Task<> OnboardingRequiredCommand::FinishEnrollment(int64_t) {
    if (PfdSaveGame::Checkpoints) co_await PfdSaveGame::Checkpoints->TriggerAsync(GameFlowCheckpointKind::JoinedEvent);
}

Task<bool> OpenOnboardingPopupCommand::ExecuteCommand(std::any) {
    co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassOnBoarding);
    co_return true;
}

OpenSeasonPassActivatePremiumScreenCommand::OpenSeasonPassActivatePremiumScreenCommand(
    std::shared_ptr<SeasonPassModel> model)
    : _model(std::move(model)) {
    // The model stays the same for the life of the command and is put in once. The account entries
    // are written again on every run, so a changed name or picture is picked up.
    Parameters[UISeasonPassPurchasePremiumScreen::SeasonPassUIModel] = _model;
}

Task<bool> OpenSeasonPassActivatePremiumScreenCommand::ExecuteCommand(std::any) {
    PutAccount(Parameters);
    Screen = co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassPremium, Parameters);
    co_return bool(Screen);
}

// Makes a new flag instead of resetting the old one. The close action of an earlier popup still
// holds the old flag and so cannot answer for the next popup.
void OpenSeasonPassBonusBankScreenCommand::CleanUp() {
    _isPopupClosed = std::make_shared<bool>(false);
}

// Shows the last season's bank when it has something to pay and waits until the popup is closed.
// Each way out returns true, so a missing season, held claims or an empty bank let the chain go on
// to its next step.
Task<bool> OpenSeasonPassBonusBankScreenCommand::ExecuteCommand(std::any) {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    const auto previous = state ? state->LastSeasonOver() : nullptr;
    if (!previous) co_return true;
    // Held like the rewards while the pass waits for the services' copy of its lost file.
    if (SeasonPassServices::AwaitsTheServicesCopy(state->ServerStateKey())) co_return true;
    if (previous->HoldsAVaultToPay()) {
        ScreenParameters parameters;
        parameters[UISeasonPassBonusBankScreen::AmountOfCoins] = previous->Bank.Value;
        parameters[UISeasonPassBonusBankScreen::OnClose] = Action([closed = _isPopupClosed] { *closed = true; });
        Screen = co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassBonusBanPopup, std::move(parameters));
        co_await SeasonPassScreenWaits::WaitForAnswer(Screen, _isPopupClosed);
    }
    co_return true;
}

// Returns as soon as the screen is open and does not wait for it to close; false means that it did
// not open.
Task<bool> OpenSeasonPassConfirmationSeasonPassPurchasedCommand::ExecuteCommand(std::any) {
    const Ref<UIScreenBase> screen = co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassPurchaseConfirmation);
    co_return bool(screen);
}

Task<bool> OpenSeasonPassInfoScreenCommand::ExecuteCommand(std::any) {
    // A flag made for this run alone, which is why CleanUp has nothing to reset.
    const auto closed = std::make_shared<bool>(false);
    ScreenParameters parameters;
    parameters[UISeasonPassInfoScreen::OnClose] = Action([closed] { *closed = true; });
    PutAccount(parameters);
    const Ref<UIScreenBase> screen =
        co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassInfo, std::move(parameters));
    co_await SeasonPassScreenWaits::WaitForAnswer(screen, closed);
    co_return true;
}

OpenSeasonPassScreenCommand::OpenSeasonPassScreenCommand(std::shared_ptr<SeasonPassModel> model,
                                                         std::shared_ptr<SeasonPassViewModel> viewModel,
                                                         bool scrolledToBottom)
    : _model(std::move(model)), _seasonPassViewModel(std::move(viewModel)), _scrolledToBottom(scrolledToBottom) {}

// False without an enrollment stops the chain. Otherwise the result is true whatever the view
// model returned, so a caller that needs the screen has to look at Screen.
Task<bool> OpenSeasonPassScreenCommand::ExecuteCommand(std::any) {
    if (!_model->IsEnrolled()) co_return false;
    Screen = co_await _seasonPassViewModel->OpenSeasonPassScreen(_scrolledToBottom);
    co_return true;
}

void OpenSeasonPassUnclaimedRewardsPopUpCommand::CleanUp() {
    _isPopupClosed = std::make_shared<bool>(false);
}

Task<bool> OpenSeasonPassUnclaimedRewardsPopUpCommand::ExecuteCommand(std::any) {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    const auto previous = state ? state->LastSeasonOver() : nullptr;
    if (!previous) co_return true;
    // While the pass waits for the services' copy of its lost file, its rewards cannot be claimed: the popup would
    // offer what its button does not pay. It shows once the copy has come.
    if (SeasonPassServices::AwaitsTheServicesCopy(state->ServerStateKey())) co_return true;
    // Taken before the popup opens, so the popup lists what was unclaimed at that moment.
    const std::vector<std::shared_ptr<BasePassReward>> rewards = previous->GetAllUnclaimedRewards();
    if (rewards.empty()) co_return true;
    ScreenParameters parameters;
    parameters[UISeasonPassUnclaimedRewardsScreen::SeasonPassUnclaimedRewards] = rewards;
    // The claim is made by this close action. When the screen goes without calling it, the wait
    // below still ends, but nothing is claimed here. The controller is looked up at the time of
    // closing, as it may have gone while the popup was open.
    parameters[UISeasonPassUnclaimedRewardsScreen::OnClose] = Action([closed = _isPopupClosed] {
        *closed = true;
        if (const auto controller = SeasonPassProxy::Controller()) controller->ClaimAllUnclaimedRewards();
    });
    Screen = co_await UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPassUnclaimedRewardsPopup, std::move(parameters));
    co_await SeasonPassScreenWaits::WaitForAnswer(Screen, _isPopupClosed);
    co_return true;
}

// Does nothing when the main screen is not open, and still lets the chain go on.
Task<bool> ScrollToTopCommand::ExecuteCommand(std::any) {
    if (const Ref<UISeasonPassScreen> screen = UIProxy::GetOpenScreen<UISeasonPassScreen>())
        co_await screen->ScrollToFirstMilestone();
    co_return true;
}

// Plays up to three animations one after the other, reading each pending amount just before its
// turn. With 50 coins, 0 lives and 600 seconds pending, the coins fly in, the lives are passed
// over and the unlimited lives follow.
Task<bool> TriggerPendingRewardAnimationCommand::ExecuteCommand(std::any) {
    const Ref<UIManager> screens = SeasonPassServices::Screens();
    if (!screens || !screens->HomeCollectAnimations || !screens->Home) co_return true;
    const Ref<UIHomeCollectAnimations> animations = screens->HomeCollectAnimations;
    const Ref<Node> livesIcon = screens->Home->LivesIconTransform();
    if (const int coins = UIHome::PendingCoins; coins >= 1)
        co_await PlayAndWait(
            [animations, coins](Action done) { animations->GiveCoins(Vec2(0, 0), coins, {}, std::move(done)); }, 0);
    // The animations object is checked again after each wait, because the home screen can go while
    // an earlier animation plays.
    if (const int lives = UIHome::PendingLives; lives >= 1 && animations)
        co_await PlayAndWait([animations, lives, livesIcon](
                                 Action done) { animations->GiveLives(lives, {}, livesIcon, {}, std::move(done)); },
                             RewardAnimationSettleMilliseconds);
    if (const int seconds = UIHome::PendingLivesTimer; seconds >= 1 && animations)
        co_await PlayAndWait(
            [animations, seconds, livesIcon](Action done) {
                animations->GiveUnlimitedLivesInSeconds(seconds, {}, livesIcon, {}, std::move(done));
            },
            RewardAnimationSettleMilliseconds);
    co_return true;
}

// The state is marked for saving before the checkpoint is triggered, and the sync with the backend
// starts only after the checkpoint has been awaited.
Task<bool> TriggerSeasonPassJoinCheckpointCommand::ExecuteCommand(std::any) {
    PfdSaveGame::SetDirty<SeasonPassState>();
    if (PfdSaveGame::Checkpoints) co_await PfdSaveGame::Checkpoints->TriggerAsync(GameFlowCheckpointKind::JoinedEvent);
    SeasonPassUtils::SyncWithBackend();
    co_return true;
}

} // namespace pitfold
