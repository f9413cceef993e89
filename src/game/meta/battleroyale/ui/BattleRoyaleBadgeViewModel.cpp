/*
 * Derives one badge state from the clock, the event's dates and the saved run, and hangs the
 * countdown, the refresh event and what a tap opens on it. Refreshes and countdowns come back to
 * GetCurrentBadgeState and keep its answer in CachedBadgeState, which taps and automatic popups
 * read without deriving it again. A join rewrites the shared saved state, seeds the bots from it,
 * and then leads from popup to popup through the callbacks that the constructor hands to the
 * commands. Deriving the state may itself reset a lost run, so it is more than a query.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleBadgeViewModel.h"

#include <algorithm>
#include <climits>

#include "core/math/Random.h"
#include "game/framework/IPopupManager.h"
#include "game/gameflow/SessionStart.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/BattleRoyaleStateCommands.h"
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/ui/screens/UIProxy.h"
#include "game/util/ITime.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;
using enum BattleRoyaleBadgeState;

DateTime Now() {
    return BattleRoyaleServices::Clock()->UtcNow();
}

} // namespace

BattleRoyaleBadgeViewModel::BattleRoyaleBadgeViewModel(BattleRoyaleModel* model,
                                                       std::shared_ptr<BattleRoyaleMainScreenViewModel> mainScreen,
                                                       BattleRoyaleState* state, BattleRoyaleBotsSystem* botsSystem,
                                                       BattleRoyaleAnalyticsHandler* analyticsHandler,
                                                       std::string eventId, std::shared_ptr<IPopupManager> popupManager,
                                                       Owner lifetime)
    : Model(*model), State(*state), _botsSystem(*botsSystem), _analyticsHandler(*analyticsHandler),
      _mainScreenViewModel(std::move(mainScreen)), _eventId(std::move(eventId)),
      _popupManager(std::move(popupManager)) {
    const Owner running = _running.Begin(lifetime);
    // Ties a method to the running span, so a button pressed after the span has ended does not
    // reach this object. The span has to begin before the commands are built.
    const auto guarded = [this, running](void (BattleRoyaleBadgeViewModel::*method)()) -> Action {
        return Guard(running, [this, method] { (this->*method)(); });
    };
    _enrollPopupCommand = std::make_shared<BattleRoyaleOpenEnrollPopupCommand>(
        model, guarded(&BattleRoyaleBadgeViewModel::OnEnrollPopupOpened),
        guarded(&BattleRoyaleBadgeViewModel::OnEnrollButtonClicked),
        guarded(&BattleRoyaleBadgeViewModel::OnEnrollPopupCloseButtonClicked));
    _matchmakingPopupCommand = std::make_shared<BattleRoyaleOpenMatchmakingPopupCommand>(
        model, botsSystem, guarded(&BattleRoyaleBadgeViewModel::OnMatchmakingButtonClicked));
    _infoPopupCommand = std::make_shared<BattleRoyaleOpenInfoPopupCommand>(
        model, botsSystem, guarded(&BattleRoyaleBadgeViewModel::OnInfoPopupClosed));
    // These two callbacks hold the raw handler and not this view model, so they go round the
    // guard: the handler has to live as long as the command may call them.
    _mainScreenCommand = std::make_shared<BattleRoyaleOpenMainScreenCommand>(
        model, _mainScreenViewModel, [handler = analyticsHandler] { handler->OnMainScreenOpened(); },
        [handler = analyticsHandler] { handler->OnMainScreenClosed(); }, BattleRoyaleScreenSource::Badge);
    _rewardPopupCommand = std::make_shared<BattleRoyaleOpenRewardPopupCommand>(model, state, botsSystem, false);
    // Passed as a function, so the end of the cooldown is read from the state when the command
    // asks, not fixed at construction.
    _cooldownPopupCommand = std::make_shared<BattleRoyaleOpenCooldownPopupCommand>(
        [this] { return GetTimeUntilNextAttempt(); });
    _resetStateCommand = std::make_unique<BattleRoyaleResetStateCommand>(model, state);

    // This comes after the commands are built: a lost run whose cooldown is over is reset from
    // inside this call, through _resetStateCommand.
    CachedBadgeState = GetCurrentBadgeState();
    BattleRoyaleLogger::Log(fmt::format("Badge state: {}", EnumName(CachedBadgeState)));
    GetCurrentTimer(CachedBadgeState);
    RefreshDifficultyTierModifier();
}

BattleRoyaleBadgeViewModel::~BattleRoyaleBadgeViewModel() {
    Dispose();
}

// Both the join and the result have to pass IsWithinTime, so a Failed result left over from
// another time does not count by itself.
bool BattleRoyaleBadgeViewModel::HasFailed() const {
    return Model.IsWithinTime(State.LastEnrollmentTime) && Model.IsWithinTime(State.LastBattleRoyaleResultTime) &&
           State.LastResult == Result::Failed;
}

bool BattleRoyaleBadgeViewModel::HasWon() const {
    return Model.IsEnrolled(State) && Model.IsWithinTime(State.LastBattleRoyaleResultTime) &&
           State.LastResult == Result::Won;
}

bool BattleRoyaleBadgeViewModel::HasClaimedReward() const {
    return Model.IsEnrolled(State) && Model.IsWithinTime(State.LastClaimedRewardTime);
}

bool BattleRoyaleBadgeViewModel::HasOpenedEnrollmentPopup() const {
    return Model.IsWithinTime(State.LastEnrollPopupOpenedTime);
}

bool BattleRoyaleBadgeViewModel::ShouldDisplayRewardScreen() const {
    return HasWon() && !HasClaimedReward();
}

// Reads the cached state, so that has to be current. A player with no events behind them is asked
// whenever a join is on offer; one who has played 3 is asked only in the first game of a session,
// and not at all without a session.
bool BattleRoyaleBadgeViewModel::ShouldShowOnboardPopUp() const {
    if (CachedBadgeState != WaitingToEnrollPopupNotOpened && CachedBadgeState != WaitingToEnrollPopupOpened)
        return false;
    SessionStart* const session = BattleRoyaleServices::Session();
    return State.TotalEventsPlayed == 0 || (session && session->CurrentGamesOfSession == 1);
}

bool BattleRoyaleBadgeViewModel::ShouldPreserveStateForOngoingLevel() const {
    return State.LastEnrollmentTime != DateTime() && Model.IsWithinTime(State.LastEnrollmentTime) &&
           Model.WasLevelStartedWithinEventTime(State);
}

// Gives a moment and not a length of time, in spite of its name; that is why it can be compared
// with EndDate and handed to a timer as its end.
DateTime BattleRoyaleBadgeViewModel::GetTimeUntilNextAttempt() const {
    return Model.GetCooldownEndTime(State);
}

// The share of stages won, cast before dividing so that it keeps its fraction: 2 wins of 8 stages
// give 0.25. Without stages it is 0, which avoids a division by zero.
float BattleRoyaleBadgeViewModel::Progression() const {
    return Model.NumberOfStages > 0 ? float(State.LastConsecutiveWins) / float(Model.NumberOfStages) : 0;
}

float BattleRoyaleBadgeViewModel::LastProgression() const {
    return Model.NumberOfStages > 0 ? float(State.LastBadgeProgression) / float(Model.NumberOfStages) : 0;
}

bool BattleRoyaleBadgeViewModel::HasProgressionChanged() const {
    return State.LastBadgeProgression != State.LastConsecutiveWins;
}

// The order of the checks decides. A level begun in the window and still open after it comes
// first, ahead of the failure and enrolment checks that would answer otherwise.
BattleRoyaleBadgeState BattleRoyaleBadgeViewModel::GetCurrentBadgeState() {
    const DateTime now = Now();
    if (Model.IsAvailable() && Model.IsEnrolled(State) && !Model.IsWithinTime(now) &&
        Model.WasLevelStartedWithinEventTime(State))
        return BattleRoyaleOngoingExpired;
    // The expired finish is given only until ShownFinishedState is set; from then on the same run
    // reads as NotAvailable.
    if (!Model.IsAvailable())
        return Model.IsExpired(State) && !State.ShownFinishedState ? BattleRoyaleFinishedExpired : NotAvailable;
    // A clock set back before the latest window played shows nothing of it, and offers no run there.
    if (Model.IsBeforeTheLatestWindowPlayed(State)) return NotAvailable;
    if (HasFailed()) {
        // A cooldown that outlasts the event leaves no further attempt: with the end at 18:00, one
        // that runs to 19:00 hides the badge, while one that runs to 18:00 exactly still shows as
        // a cooldown.
        if (GetTimeUntilNextAttempt() > Model.EndDate) return NotAvailable;
        if (Model.IsPlayerOnCooldown(State, now)) return BattleRoyaleCooldown;
        // The reset has to clear the failure: OnTimeout calls this method again, and a run still
        // failed would come back here without end. The checks below then read the state as the
        // reset left it.
        HandleCooldownTimeout(true);
    }
    if (Model.IsEnrolled(State)) {
        if (Model.HasRunEndedAsExpired(State)) return NotAvailable;
        if (!HasWon()) return BattleRoyaleOngoing;
        if (!HasClaimedReward()) return BattleRoyaleFinishedRewardNotClaimed;
        return State.ShownFinishedState ? NotAvailable : BattleRoyaleFinishedRewardClaimed;
    }
    if (Model.CanEnroll()) return HasOpenedEnrollmentPopup() ? WaitingToEnrollPopupOpened : WaitingToEnrollPopupNotOpened;
    return NotAvailable;
}

// Returns nothing, in spite of its name: the countdown goes into CachedTimer. The old one is
// stopped first, so that it cannot fire for a state already left.
void BattleRoyaleBadgeViewModel::GetCurrentTimer(BadgeState state) {
    if (CachedTimer) CachedTimer->StopTimer();
    switch (state) {
    case WaitingToEnrollPopupNotOpened:
    case WaitingToEnrollPopupOpened:
    case BattleRoyaleOngoing:
    case BattleRoyaleOngoingExpired:
        CachedTimer = Timer::StartNew(Model.EndDate);
        CachedTimer->OnTimerFinished.Subscribe(_running.Current(), this, &BattleRoyaleBadgeViewModel::OnTimeout);
        break;
    case BattleRoyaleCooldown:
        CachedTimer = Timer::StartNew(GetTimeUntilNextAttempt());
        CachedTimer->OnTimerFinished.Subscribe(_running.Current(), this,
                                               &BattleRoyaleBadgeViewModel::OnCooldownTimeout);
        break;
    // Nothing more happens in this window, so the countdown runs to the next start. It ends in
    // OnCooldownTimeout and not OnTimeout, because the finished run has to be reset before the new
    // window is read.
    case NotAvailable:
    case BattleRoyaleFinishedRewardNotClaimed:
    case BattleRoyaleFinishedRewardClaimed:
    case BattleRoyaleFinishedExpired:
        CachedTimer = Timer::StartNew(Model.NextStartDate);
        CachedTimer->OnTimerFinished.Subscribe(_running.Current(), this,
                                               &BattleRoyaleBadgeViewModel::OnCooldownTimeout);
        break;
    default: throw std::out_of_range("badgeState");
    }
}

// Deriving the state may run OnTimeout, which updates the cache and raises OnRefresh by itself,
// even where invokeEvent is false.
void BattleRoyaleBadgeViewModel::TryRefresh(bool invokeEvent) {
    const BadgeState state = GetCurrentBadgeState();
    // A won stage leaves the state at BattleRoyaleOngoing, so progress is compared too: with 2
    // shown and 3 won the refresh goes on. It does so on each call until OnBadgeAnimationFinished
    // evens the two out.
    if (state == CachedBadgeState && (state != BattleRoyaleOngoing || !HasProgressionChanged())) return;
    CachedBadgeState = state;
    BattleRoyaleLogger::Log(fmt::format("Badge state: {}", EnumName(state)));
    GetCurrentTimer(state);
    RefreshDifficultyTierModifier();
    if (invokeEvent) OnRefresh.Raise();
}

// The modifier belongs to the player's first run alone. A join raises TotalEventsPlayed, so that
// run counts 1 and the second join, at 2, takes the modifier away, as does a win or a loss.
void BattleRoyaleBadgeViewModel::RefreshDifficultyTierModifier() const {
    DynamicDifficultyService& difficulty = BattleRoyaleServices::Difficulty();
    const bool firstRunAlive = Model.IsEnrolled(State) && State.TotalEventsPlayed <= 1 &&
                               (State.LastResult == Result::None || State.LastResult == Result::Progressed);
    if (firstRunAlive)
        difficulty.SetDifficultyTierModifier(_eventId, Model.DifficultyTierModifier);
    else
        difficulty.RemoveDifficultyTierModifier(_eventId);
}

void BattleRoyaleBadgeViewModel::HandleCooldownTimeout(bool forceReset) {
    // A reset forgets the run: one that its window closed on ends first.
    _analyticsHandler.SendEndIfRunExpired();
    // A countdown does not force the reset, so a run with a level begun in its window keeps its
    // state; the badge's own check, which has already found the run lost, does force it.
    if (forceReset || !ShouldPreserveStateForOngoingLevel()) _resetStateCommand->Execute();
    OnTimeout();
}

void BattleRoyaleBadgeViewModel::OnTimeout() {
    _analyticsHandler.SendEndIfRunExpired();
    // The dates have to move to now before the state is derived, since the state is judged against
    // them; an expired run's end is sent ahead of that move.
    Model.RefreshDates(Now());
    CachedBadgeState = GetCurrentBadgeState();
    GetCurrentTimer(CachedBadgeState);
    RefreshShownFinishedState();
    State.EventEndTime = Now();
    BattleRoyaleState::SaveAndSyncWithBackend();
    OnRefresh.Raise();
}

// Makes a finished state show once. It goes by CachedBadgeState and leaves it alone, so the badge
// keeps its finished look until the state is next derived, which then gives NotAvailable.
void BattleRoyaleBadgeViewModel::RefreshShownFinishedState() {
    if (CachedBadgeState != BattleRoyaleFinishedRewardClaimed && CachedBadgeState != BattleRoyaleFinishedExpired)
        return;
    State.ShownFinishedState = true;
    State.EventEndTime = Now();
    BattleRoyaleState::SaveAndSyncWithBackend();
}

// The time is stored before the refresh, because it is what turns WaitingToEnrollPopupNotOpened
// into WaitingToEnrollPopupOpened.
void BattleRoyaleBadgeViewModel::OnEnrollPopupOpened() {
    State.LastEnrollPopupOpenedTime = Now();
    BattleRoyaleState::SaveAndSyncWithBackend();
    TryRefresh(true);
}

void BattleRoyaleBadgeViewModel::OnEnrollPopupCloseButtonClicked() {
    _analyticsHandler.SendEventInvitationAnalytics(false);
}

// True only means that the run set aside does not stand in the way. The run brought back may
// itself hold the player, so MayJoin still has to be asked afterwards.
bool BattleRoyaleBadgeViewModel::BringBackTheRunSetAsideBeforeAJoin() {
    if (!State.RunSetAside) return true;
    const DateTime window = Model.WindowStartAt(State.RunSetAside->LastEnrollmentTime);
    // A join of an earlier window than the run set aside's leaves it aside.
    if (window == DateTime() || Model.WindowStartAt(Now()) < window) return true;
    if (_analyticsHandler.RunSetAsideHasNoPlace()) {
        // The bots system holds one field at a time: it takes the field of the run set aside while
        // that run is let go, then goes back to the field of the run in the state.
        _botsSystem.Initialize(Model.BotsConfig.BotsCount, State.RunSetAside->LastBotSystemSeed);
        _analyticsHandler.LetGoTheRunSetAside();
        _botsSystem.Initialize(Model.BotsConfig.BotsCount, State.LastBotSystemSeed);
        return true;
    }
    if (!_analyticsHandler.MayBringBackTheRunSetAside()) return false;
    // The clock came to its window while the game ran: the run comes back in place of the one in the state, which
    // ends with its own field.
    _botsSystem.Initialize(Model.BotsConfig.BotsCount, State.LastBotSystemSeed);
    _analyticsHandler.BringBackTheRunSetAside();
    // The same call as before the swap, but the state's seed now belongs to the run brought back,
    // so this builds a different field.
    _botsSystem.Initialize(Model.BotsConfig.BotsCount, State.LastBotSystemSeed);
    // Past its window, it ends as its window ended.
    _analyticsHandler.SendEndIfRunExpired();
    BattleRoyaleState::SaveAndSyncWithBackend();
    return true;
}

// Changes nothing, unlike GetCurrentBadgeState. A won run still holds the player for as long as
// IsEnrolled does, with or without its reward claimed; only a failed run past its cooldown lets
// go.
bool BattleRoyaleBadgeViewModel::MayJoin() const {
    // The badge offers a join on these same terms; a join that comes another way, from a popup left open over a
    // change of the clock or a second tap, is held to them too.
    // A run lost in this window gives way to a new one once its cooldown is over, as the badge's reset lets it.
    const bool heldByARun = Model.IsEnrolled(State) && !(HasFailed() && !Model.IsPlayerOnCooldown(State, Now()));
    return Model.IsAvailable() && Model.CanEnroll() && !Model.IsBeforeTheLatestWindowPlayed(State) && !heldByARun;
}

void BattleRoyaleBadgeViewModel::OnEnrollButtonClicked() {
    // Asked before MayJoin, because bringing a run back changes the state that MayJoin judges.
    if (!BringBackTheRunSetAsideBeforeAJoin()) {
        BattleRoyaleLogger::LogWarning("The run set aside for this window comes back first: the join is refused");
        return TryRefresh(true);
    }
    if (!MayJoin()) {
        BattleRoyaleLogger::LogWarning("No run can be joined now: the join is refused");
        return TryRefresh(true);
    }
    // Read once, so that the enrolment time, the window and the day of the attempt agree even if
    // the clock passes a boundary during the join.
    const DateTime now = Now();
    // Both calls have to come before the fields below are overwritten, while the state still holds
    // the earlier run.
    _analyticsHandler.SetAsideARunWellAheadOfAJoin(Model.WindowStartAt(now));
    _analyticsHandler.KeepWhatAJoinReplaces(Model.WindowStartAt(now));
    State.LastEnrollmentTime = now;
    State.MarkWindowPlayed(Model.WindowStartAt(now));
    // The seed is saved with the run, so that the same field of bots can be built again later from
    // the state.
    State.LastBotSystemSeed = Random::Range(0, INT_MAX);
    State.LastResult = Result::None;
    State.LastConsecutiveWins = 0;
    State.LastDisplayedResult = Result::None;
    State.LastDisplayedConsecutiveWins = 0;
    State.ShownFinishedState = false;
    State.EndRecordSent = false;
    // A level left open by an earlier run must not count against this one.
    State.LevelStartTime.reset();
    ++State.TotalEventsPlayed;
    // Attempts count by calendar date: if the last one falls on another date, the count starts
    // from 0 and this join makes it 1.
    if (State.LastAttemptTime.Date() != now.Date()) State.AttemptsToday = 0;
    ++State.AttemptsToday;
    // The bots are set up before the refresh and the popups, whose commands share this same bots
    // system.
    _botsSystem.Initialize(Model.BotsConfig.BotsCount, State.LastBotSystemSeed);
    TryRefresh(true);
    // The count already includes this join, so 1 means the first run ever. That one sees the info
    // popup first, and closing it leads on to matchmaking; later runs go there directly.
    if (State.TotalEventsPlayed < 2) {
        Observe(OpenInfoPopup());
        RefreshDifficultyTierModifier();
    } else {
        Observe(OpenMatchmakingPopup());
    }
    _analyticsHandler.SendEventInvitationAnalytics(true);
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
    BattleRoyaleState::SaveAndSyncWithBackend();
    // Kept with the join, and sent once both are written.
    _analyticsHandler.SendEventStartAnalytics();
}

void BattleRoyaleBadgeViewModel::OnInfoPopupClosed() {
    Observe(OpenMatchmakingPopup());
}

void BattleRoyaleBadgeViewModel::OnMatchmakingButtonClicked() {
    Observe(OpenBattleRoyaleScreen());
}

void BattleRoyaleBadgeViewModel::Observe(Task<> task) {
    // The task is a parameter and not a capture, because the lambda object is gone after this
    // statement while the coroutine may still be suspended; a parameter lives in the coroutine's
    // own frame. Cancellation counts as a normal end and is not logged.
    [](Task<> running) -> Task<> {
        try {
            co_await running;
        } catch (const TaskCancelled&) {
        } catch (const std::exception& error) {
            BattleRoyaleLogger::LogError("A battle royale screen failed", error);
        }
    }(std::move(task));
}

Task<bool> BattleRoyaleBadgeViewModel::OpenEnrollPopup() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_enrollPopupCommand, _eventId);
    co_return true;
}

// Answers only after the reward screen has closed, so a popup request that awaits it stays open
// until then. OpenEnrollPopup waits for its command alone.
Task<bool> BattleRoyaleBadgeViewModel::OpenRewardScreen() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_rewardPopupCommand, _eventId);
    co_await UIProxy::WaitForScreenToCloseByIdAsync(BattleRoyaleScreenIds::Reward);
    co_return true;
}

Task<> BattleRoyaleBadgeViewModel::OpenInfoPopup() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_infoPopupCommand, _eventId);
}

Task<> BattleRoyaleBadgeViewModel::OpenMatchmakingPopup() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_matchmakingPopupCommand, _eventId);
}

Task<> BattleRoyaleBadgeViewModel::OpenBattleRoyaleScreen() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_mainScreenCommand, _eventId);
    co_await UIProxy::WaitForScreenToCloseByIdAsync(BattleRoyaleScreenIds::Main);
    // The run may have moved on while the screen was open, so the badge is derived again once it
    // closes.
    TryRefresh(true);
}

Task<> BattleRoyaleBadgeViewModel::OpenCooldownPopup() {
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_cooldownPopupCommand, _eventId);
}

// Goes by the state last cached, so a tap does what the badge shows. An unclaimed reward does not
// answer to a tap; CheckAutoPopupOpens asks for its screen.
void BattleRoyaleBadgeViewModel::OnBadgeClick() {
    switch (CachedBadgeState) {
    case WaitingToEnrollPopupNotOpened:
    case WaitingToEnrollPopupOpened: Observe([](Task<bool> open) -> Task<> { co_await open; }(OpenEnrollPopup())); break;
    case BattleRoyaleOngoing:
    case BattleRoyaleOngoingExpired:
    case BattleRoyaleFinishedExpired: Observe(OpenBattleRoyaleScreen()); break;
    case BattleRoyaleCooldown: Observe(OpenCooldownPopup()); break;
    case NotAvailable:
    case BattleRoyaleFinishedRewardNotClaimed:
    case BattleRoyaleFinishedRewardClaimed: break;
    default: BattleRoyaleLogger::LogError(fmt::format("Unknown badge state {}", int(CachedBadgeState)));
    }
}

Task<> BattleRoyaleBadgeViewModel::CheckAutoPopupOpens() {
    RefreshShownFinishedState();
    // The popup manager outlives this scene's battle royale: a request left over from it opens nothing.
    const Ref<BattleRoyaleBadgeViewModel> self(this);
    if (ShouldShowOnboardPopUp())
        co_await _popupManager->RegisterRequest({.TriggerEvent = TriggerSource::BattleRoyale,
                                                 .TriggerType = TriggerType::EventStart,
                                                 .TryShowPopupCallback = [self] { return OpenIfAlive(self, false); }});
    // Tested only after the onboarding request has finished, so it sees whatever that popup
    // changed.
    if (ShouldDisplayRewardScreen())
        co_await _popupManager->RegisterRequest({.TriggerEvent = TriggerSource::BattleRoyale,
                                                 .TriggerType = TriggerType::Mandatory,
                                                 .TryShowPopupCallback = [self] { return OpenIfAlive(self, true); }});
}

// Static, with the reference passed by value, so that it can be called and tested after the view
// model is gone.
Task<bool> BattleRoyaleBadgeViewModel::OpenIfAlive(Ref<BattleRoyaleBadgeViewModel> self, bool reward) {
    if (!self) co_return false;
    co_return co_await (reward ? self->OpenRewardScreen() : self->OpenEnrollPopup());
}

void BattleRoyaleBadgeViewModel::OnBadgeAnimationFinished() {
    // Closes the gap that HasProgressionChanged looks for, so the same step is not animated again.
    // This only marks the save as dirty, without the backend sync that a join asks for.
    State.LastBadgeProgression = State.LastConsecutiveWins;
    PfdSaveGame::SetDirty<BattleRoyaleState>();
}

// The destructor calls this too, so after an explicit call the same timer is stopped twice.
void BattleRoyaleBadgeViewModel::Dispose() {
    if (CachedTimer) CachedTimer->StopTimer();
}

} // namespace pitfold
