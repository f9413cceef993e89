// The model's countdown, and the end of a cycle.

#include "core/async/Wait.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/util/async/Timer.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;

/// A timer aimed at the past would finish at once and be restarted at once, for ever.
constexpr double SafeTargetSeconds = 1;

} // namespace

// The dates follow the time passed in: the window open then, or the last one before it. A past
// time so brings back an old window, which `CheckEventExpiration` relies on.
void MetaFeatureModel::RefreshDates(DateTime now) {
    const EventSchedule& windows = Config->StartDateAndDuration;
    if (FeatureSwitches::IsMetaFeatureForcedOn(Config->FeatureId)) {
        IsDateTimeAvailable = true;
        // A forced feature ignores the time passed in and takes today from the clock: at 15:30 on
        // 4 March the window runs from 4 March 00:00 to 5 March 00:00, with the next start at
        // 00:01.
        StartDate = Now().Date();
        EndDate = StartDate.AddDays(1);
        NextStartDate = EndDate.AddMinutes(1);
        return;
    }
    IsDateTimeAvailable = MetaEventUtils::IsEventAvailable(now, Config->WeekAppearance, windows);
    if (IsDateTimeAvailable) {
        const std::string name = EnumName(Config->FeatureId);
        StartDate = MetaEventUtils::GetEventStartTime(name, now, windows);
        EndDate = MetaEventUtils::GetEventEndTime(name, now, windows);
    } else {
        StartDate = MetaEventUtils::GetPreviousEventStartTime(now, windows);
        EndDate = MetaEventUtils::GetPreviousEventEndTime(now, windows);
    }
    NextStartDate = MetaEventUtils::GetNextEventStartTime(now, windows);
}

// Both handlers are subscribed before `RefreshTimer`, because the first countdown may already
// finish inside that call.
void MetaFeatureModel::InitTimer() {
    Timer = std::make_shared<pitfold::Timer>();
    Timer->OnTimeChanged.Subscribe(this, &MetaFeatureModel::OnTimeChanged);
    Timer->OnTimerFinished.Subscribe(this, &MetaFeatureModel::HandleTimerFinished);
    RefreshTimer();
}

// The old countdown is stopped first, since a blocked `Finished` starts no new one and the old one
// would run on. Without a `Timer` the status is still worked out.
void MetaFeatureModel::RefreshTimer() {
    if (Timer) Timer->StopTimer();
    PreviousTimerStatus = TimerStatus;
    TimerStatus = GetCurrentFeatureStatus();
    RefreshTimerLogic();
}

void MetaFeatureModel::RefreshTimerLogic() {
    const std::string feature = EnumName(Config->FeatureId);
    switch (TimerStatus) {
    case WaitingToOnboard:
    case Ongoing: StartTimerTowards(EndDate, "EndDate"); break;
    case Cooldown:
    case CooldownFinished: {
        if (!HasCooldown()) throw std::out_of_range("TimerStatus");
        const auto end = GetCooldownEndTime();
        if (!end) throw std::logic_error("Cooldown end time is null when player has cooldown");
        StartTimerTowards(*end, "CooldownEnd");
        break;
    }
    case Finished:
        // While the end is still to be shown or claimed nothing counts down, so
        // `TryFinalizeCycleIfPossible` or another refresh has to move the cycle on.
        // `OnTimerRefresh` is raised all the same.
        if (ShouldBlockCycleAdvanceForEndFlow()) {
            Log::Info("{} end-flow gating active; timer will remain stopped while status is {}.", feature,
                      EnumName(TimerStatus));
            break;
        }
        [[fallthrough]];
    case Hidden:
    case Locked:
    case OngoingExpired: StartTimerTowards(NextStartDate, "NextStartDate"); break;
    default: throw std::out_of_range("TimerStatus");
    }
    InvokeOnTimerRefresh();
}

void MetaFeatureModel::StartTimerTowards(DateTime target, std::string_view label) {
    const std::string feature = EnumName(Config->FeatureId);
    const DateTime now = Now();
    // A target of 12:00:00 at 12:00:05 becomes 12:00:06. A target equal to now counts as past too.
    if (target <= now) {
        const DateTime safe = now.AddSeconds(SafeTargetSeconds);
        Log::Warning("{} attempted to start timer to past time ({}={}, now={}). Using safe target {} to avoid infinite "
                     "timer loops.",
                     feature, label, target.ToString("o"), now.ToString("o"), safe.ToString("o"));
        target = safe;
    }
    Log::Info("{} starting timer to {} with status {}.", feature, target.ToString("o"), EnumName(TimerStatus));
    if (!Timer) return;
    // The timer's own clock may be a moment ahead of ours and time out inside `StartTimer`; its finish then comes on
    // the next frame instead, so that a restart cannot recurse.
    _startingTimer = true;
    Timer->StartTimer(target);
    _startingTimer = false;
}

void MetaFeatureModel::HandleTimerFinished() {
    if (_startingTimer) {
        CallAfter(this, 0, [this] { OnTimerFinished(); });
        return;
    }
    OnTimerFinished();
}

// Judges by the status of the last refresh, not a fresh one. `WaitingToOnboard`, `Ongoing` and
// `Locked` do not let a cycle close.
bool MetaFeatureModel::IsClosingStatus() const {
    switch (TimerStatus) {
    case Hidden:
    case Cooldown:
    case Finished:
    case CooldownFinished:
    case OngoingExpired: return !ShouldBlockCycleAdvanceForEndFlow();
    default: return false;
    }
}

// A window that runs out while `Ongoing` is only stamped and announced here, as that status does
// not close a cycle; the refresh at the end then picks the new status and target.
void MetaFeatureModel::OnTimerFinished() {
    // An onboarded player's level that began in time holds the end back: nothing is stamped,
    // announced or cleared.
    if (WasLevelStartedWithinEventTime() && IsOnboarded()) return RefreshTimer();
    // The stamp keeps `Expired` from being raised again until `OnFeatureFinished` clears it.
    // Listeners run before that clearing and can still read the cycle's result.
    if (!State->LastEventEndedTime) {
        State->LastEventEndedTime = Now();
        State->SetAsDirty();
        Ended.Raise(EndReasonType::Expired);
    }
    if (IsClosingStatus()) {
        // `OnFeatureFinished` moves the dates only after `OnResetState`, so they are moved here
        // first for that hook to see the present ones.
        RefreshDates(Now());
        OnFeatureFinished();
    }
    RefreshTimer();
}

// Pending rewards, `TotalEventsPlayed`, `MainScreenTimestamp` and `LevelStartTime` are not cleared
// here. The state is marked dirty before `TrySave`, which ignores an unmarked one.
void MetaFeatureModel::OnFeatureFinished() {
    State->LastResult = MetaFeatureResult::NoResult();
    State->LastOnboardingTime = {};
    State->OnboardingPopupTimestamp = {};
    State->LastClaimedRewardTime = {};
    State->LastAttemptTime.reset();
    State->ShownFinishedBadge = false;
    State->PostFinishProgressionStepDone = false;
    State->LastEventEndedTime.reset();
    OnResetState(false);
    RefreshDates(Now());
    State->SetAsDirty();
    State->TrySave();
    Log::Info("[{}] Progression reset at {}.", TypeName(typeid(*this)),
              State->LastResult->Timestamp.Time.ToString("o"));
}

void MetaFeatureModel::TryFinalizeCycleIfPossible(std::string_view) {
    if (!IsClosingStatus()) return;
    OnFeatureFinished();
    RefreshTimer();
}

void MetaFeatureModel::HardResetState() {
    State->TotalEventsPlayed = 0;
    State->ClearPendingRewards();
    // The feature's hook runs twice, with false inside this call and then with true. The second
    // mark and save cover what the full reset changes after the first save.
    OnFeatureFinished();
    OnResetState(true);
    RefreshDates(Now());
    State->SetAsDirty();
    State->TrySave();
    Log::Info("[{}] Progression reset at {}.", TypeName(typeid(*this)),
              State->LastResult->Timestamp.Time.ToString("o"));
}

void MetaFeatureModel::CheckEventExpiration() {
    if (!HasPreviousEventExpired()) return;
    // `EndDate` must be the end of the window the player joined. If they joined on Monday, it
    // closed on Wednesday and today is Friday, a main screen opened on Thursday counts as having
    // shown the end.
    RefreshDates(State->LastOnboardingTime);
    if (!State->LastEventEndedTime) {
        State->LastEventEndedTime = Now();
        State->SetAsDirty();
        Ended.Raise(EndReasonType::Expired);
    }
    if (CanCompleteEndFlow()) {
        if (Config->IsPermanent) return;
        if (State->EndWindowShownOnce(EndDate) && !HasPendingRewards() && !State->PostFinishProgressionStepDone) {
            State->PostFinishProgressionStepDone = true;
            State->SetAsDirty();
        }
        // Returning here leaves the dates on the old window; going on lets `OnFeatureFinished`
        // bring them back to the present.
        if (ShouldBlockCycleAdvanceForEndFlow() || HasPendingRewards()) return;
    } else {
        Log::Warning("[{}] End-flow cannot complete. Forcing cleanup.", TypeName(typeid(*this)));
    }
    OnFeatureFinished();
    RefreshTimer();
}

} // namespace pitfold
