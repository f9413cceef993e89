/*
 * Answers what state a feature is in for this player, from the configuration, the saved state, the
 * clock and the cycle's window from StartDate to EndDate. Small predicates such as IsOnboarded and
 * HasFailed test stored times against that window, GetCurrentFeatureStatus combines them in a
 * fixed order, and the Should... and Can... methods build on both. Nearly all of it is computed
 * afresh on each call, so a moved window or a cleared time changes the answers at once.
 */
#include "game/meta/template/MetaFeatureModel.h"

#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/gameflow/SessionStart.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/progression/IProgressionService.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/async/Timer.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;
using Kind = enum MetaFeatureResult::Kind;

int PlayerLevel() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() : 0;
}

int PlayerSessions() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->SessionsCount() : 0;
}

bool IsBreaktimeLevelNext() {
    IProgressionService* const progression = MetaFeatureServices::Progression();
    const auto level = progression ? progression->GetActiveLevelData() : nullptr;
    return level && level->Type == LevelDifficultyType::Breaktime;
}

int GamesOfSession() {
    SessionStart* const session = MetaFeatureServices::Session();
    return session ? session->CurrentGamesOfSession : 0;
}

/// A grace either side of the window's end, for the badge's last second.
constexpr double EndDateGraceSeconds = 5;

} // namespace

// Require guards both arguments, and the methods below use Config and State without null checks.
MetaFeatureModel::MetaFeatureModel(std::shared_ptr<MetaFeatureConfig> config, std::shared_ptr<MetaFeatureState> state)
    : Config(Require(std::move(config), "a configuration")), State(Require(std::move(state), "a state")) {
    State->FeatureId = Config->FeatureId;
    RefreshDates(Now());
}

MetaFeatureModel::~MetaFeatureModel() = default;

DateTime MetaFeatureModel::Now() {
    return MetaFeatureServices::Clock()->UtcNow();
}

TriggerSource MetaFeatureModel::AutoPopupTriggerSource() const {
    return TriggerSource::Of(Config->FeatureId);
}

void MetaFeatureModel::Dispose() {
    if (Timer) Timer->StopTimer();
}

std::pair<float, float> MetaFeatureModel::GetNormalizedProgress(const IMetaFeatureViewModel&) const {
    return {0, 0};
}

void MetaFeatureModel::CacheLastSeenValues(const IMetaFeatureViewModel&) {}

// Availability, and the status rules

bool MetaFeatureModel::IsAvailable() const {
    std::string reason;
    return IsAvailable(reason);
}

bool MetaFeatureModel::IsAvailable(std::string& reason) const {
    reason.clear();
    if (!Config->IsEnabled) {
        reason = "Event is disabled in Config";
        return false;
    }
    // Forcing a feature on skips the level and date checks but not IsEnabled, which is tested
    // first. The reason is filled in here although the answer is true.
    if (FeatureSwitches::IsMetaFeatureForcedOn(Config->FeatureId)) {
        reason = "Event is forced on";
        return true;
    }
    // The stored level is compared one higher: with MinLevel 10, a stored level of 9 is enough.
    // Without a player state the level counts as 1.
    if (const int level = PlayerLevel() + 1; level < Config->MinLevel) {
        reason = fmt::format("Player level is {}, minimum level is {}", level, Config->MinLevel);
        return false;
    }
    // Having joined within the current window keeps the feature available even when the date check
    // no longer allows it.
    if (IsDateTimeAvailable || IsOnboarded()) return true;
    reason = "Event is not available at this DateTime and player was not onboarded on the previous one";
    return false;
}

MetaFeatureStatus MetaFeatureModel::GetCurrentFeatureStatus() const {
    std::string reason;
    return GetCurrentFeatureStatus(reason);
}

MetaFeatureStatus MetaFeatureModel::GetCurrentFeatureStatus(std::string& reason) const {
    // The first rule that matches wins, so order matters. With a window that ends at 12:00 and a
    // level started at 11:58, the status at 12:01 is OngoingExpired; once the level end clears the
    // attempt time, the later rules decide.
    if (HasRunOutOfTime() && WasLastAttemptWithinEventTime()) {
        reason = "Ongoing expired case";
        return OngoingExpired;
    }
    if (HasPreviousEventExpired()) {
        reason = "Previous event end-flow pending";
        return Finished;
    }
    std::string availability;
    if (!IsAvailable(availability)) {
        reason = availability;
        if (Config->IsPermanent) return Locked;
        // Unavailable does not mean hidden: unclaimed rewards keep a feature that is not permanent
        // at Finished.
        if (HasPendingRewards()) return Finished;
        if (State->EndWindowShownOnce(EndDate) && State->PostFinishProgressionStepDone) return Hidden;
        return Finished;
    }

    MetaFeatureStatus oneShot = Hidden;
    // Outside one-shot mode a failure depends on the cooldown. With 60 minutes and a failure at
    // 11:30, the cooldown ends at 12:30, after a window that closes at 12:00, so no retry fits and
    // the feature is hidden or locked. With no cooldown set, none of the branches returns and the
    // rules below decide.
    if (HasFailed()) {
        if (HasFlag(Config->OneShotMode, MetaFeatureConfigOneShotMode::Failed)) {
            if (TryGetOneShotStatusAfterFinished(oneShot)) {
                reason = "Player has failed - one shot mode";
                return oneShot;
            }
        } else if (const auto cooldownEnd = GetCooldownEndTime(); cooldownEnd && *cooldownEnd > EndDate) {
            reason = "Player has failed and cooldown exceeds the event's duration";
            return Config->IsPermanent ? Locked : Hidden;
        } else if (IsPlayerOnCooldown()) {
            reason = "Player has failed and is on cooldown";
            return Cooldown;
        } else if (HasCooldown()) {
            reason = "Player has failed and the cooldown has ended";
            return CooldownFinished;
        }
    }
    if (const bool won = HasWon(); won || HasRunOutOfTime()) {
        if (Config->OneShotMode == MetaFeatureConfigOneShotMode::None) {
            reason = won ? "Player has won" : "Event has run out of time";
            return Finished;
        }
        // False means that the one-shot mode does not cover a win; the status then comes from the
        // checks below.
        if (TryGetOneShotStatusAfterFinished(oneShot)) {
            reason = won ? "Player has won - one shot mode" : "Event has run out of time - one shot mode";
            return oneShot;
        }
    }
    if (IsOnboarded()) {
        reason = "Event is ongoing";
        return Ongoing;
    }
    const bool beforeDeadline = IsBeforeOnboardingDeadline();
    if (beforeDeadline && CanOnboard()) {
        reason = "Player has not yet onboarded";
        return WaitingToOnboard;
    }
    // WaitingToOnboard therefore does not prove that the player can join. Code that onboards has
    // to ask CanOnboard as well.
    if (beforeDeadline && Config->ShowBadgeWhenCannotOnboard) {
        reason = "Player has not yet onboarded and cannot onboard but badge is shown";
        return WaitingToOnboard;
    }
    reason = beforeDeadline ? "Player has not yet onboarded and cannot onboard"
                            : "Player has not yet onboarded and it's too late to onboard";
    return Hidden;
}

// Returns whether one-shot mode settles the status, which is Hidden unless the result is recent.
// With a gap of 3 and a result at level 20, the badge stays Finished through level 22 and goes at
// 23, or as soon as a new session starts.
bool MetaFeatureModel::TryGetOneShotStatusAfterFinished(MetaFeatureStatus& status) const {
    status = Hidden;
    if ((HasFailed() && !HasFlag(Config->OneShotMode, MetaFeatureConfigOneShotMode::Failed)) ||
        (HasWon() && !HasFlag(Config->OneShotMode, MetaFeatureConfigOneShotMode::Won)))
        return false;
    const auto& result = State->LastResult;
    if (result && result->Timestamp.Level > 0 &&
        PlayerLevel() - result->Timestamp.Level < Config->AutoHideBadgeLevelGap &&
        result->Timestamp.Session == PlayerSessions())
        status = Finished;
    return true;
}

// Results and time

bool MetaFeatureModel::IsWithinTime(DateTime dateTime) const {
    // Both ends belong to the window. A default DateTime stands for "never happened" and is always
    // outside.
    return dateTime != DateTime() && StartDate <= dateTime && dateTime <= EndDate;
}

bool MetaFeatureModel::IsOnboarded() const {
    // No flag is stored: when the window moves on to the next cycle, an old onboarding time falls
    // outside it and the player counts as not joined.
    return IsWithinTime(State->LastOnboardingTime);
}

bool MetaFeatureModel::IsLastResultValid() const {
    return State->LastResult && IsWithinTime(State->LastResult->Timestamp.Time);
}

bool MetaFeatureModel::HasFailed() const {
    return IsOnboarded() && State->LastResult && State->LastResult->Kind == Kind::Failed && IsLastResultValid();
}

bool MetaFeatureModel::HasWon() const {
    return IsOnboarded() && State->LastResult && State->LastResult->Kind == Kind::Won && IsLastResultValid();
}

bool MetaFeatureModel::HasCooldown() const {
    // Looks at no result kind, so a win has a cooldown end too. Callers that mean a failed player
    // check HasFailed as well.
    return Config->Cooldown > 0 && State->LastResult.has_value();
}

std::optional<DateTime> MetaFeatureModel::GetCooldownEndTime() const {
    if (!HasCooldown()) return std::nullopt;
    return State->LastResult->Timestamp.Time.AddMinutes(Config->Cooldown);
}

bool MetaFeatureModel::IsPlayerOnCooldown() const {
    const auto end = GetCooldownEndTime();
    return HasFailed() && end && Now() < *end;
}

bool MetaFeatureModel::IsBeforeOnboardingDeadline() const {
    // The deadline is in minutes before the end. With 60 and a window that ends at 12:00, joining
    // is possible at 10:59 (11:59 is inside) but not at 11:01 (12:01 is outside).
    return IsWithinTime(Now().AddMinutes(Config->OnboardingDeadline));
}

bool MetaFeatureModel::HasRunOutOfTime() const {
    return IsOnboarded() && !IsWithinTime(Now());
}

bool MetaFeatureModel::IsEventFinished() const {
    // Concerns the window alone, whether or not the player joined, unlike EventFinished, which
    // goes by the status.
    return Now() >= EndDate;
}

bool MetaFeatureModel::WasLevelStartedWithinEventTime() const {
    return State->LevelStartTime && IsWithinTime(*State->LevelStartTime);
}

bool MetaFeatureModel::WasLastAttemptWithinEventTime() const {
    return State->LastAttemptTime && IsWithinTime(*State->LastAttemptTime);
}

bool MetaFeatureModel::ShouldPreserveStateForOngoingLevel() const {
    return WasLevelStartedWithinEventTime() && IsOnboarded();
}

bool MetaFeatureModel::HasPreviousEventExpired() const {
    // The player joined some cycle, but not the current one, and its end flow is still incomplete.
    return State->LastOnboardingTime != DateTime() && !IsOnboarded() && ShouldBlockCycleAdvanceForEndFlow();
}

// The end flow is complete when no rewards are pending, the end window was shown for this EndDate,
// and a level was completed after that. A permanent feature has no end flow and never blocks.
bool MetaFeatureModel::ShouldBlockCycleAdvanceForEndFlow() const {
    if (Config->IsPermanent) return false;
    if (HasPendingRewards() || !State->EndWindowShownOnce(EndDate)) return true;
    return !State->PostFinishProgressionStepDone;
}

bool MetaFeatureModel::HasShownOnboardingPopupThisSession() const {
    const auto application = PfdSaveGame::TryGet<ApplicationState>();
    return application && State->OnboardingPopupTimestamp.Time > application->LaunchTime;
}

bool MetaFeatureModel::HasOpenedMainScreen() const {
    return IsWithinTime(State->MainScreenTimestamp.Time);
}

bool MetaFeatureModel::HasOpenedOnboardingPopup() const {
    return IsWithinTime(State->OnboardingPopupTimestamp.Time);
}

bool MetaFeatureModel::IsFirstEventPlayed(bool afterOnboarding) const {
    // Onboard raises the counter, so the first event reads 0 before joining and 1 after it.
    return State->TotalEventsPlayed == (afterOnboarding ? 1 : 0);
}

bool MetaFeatureModel::EventFinished() const {
    const MetaFeatureStatus status = GetCurrentFeatureStatus();
    return status == Finished || status == OngoingExpired;
}

bool MetaFeatureModel::IsEndDateGraceTime() const {
    return std::abs((EndDate - Now()).TotalSeconds()) < EndDateGraceSeconds;
}

// The other rules

bool MetaFeatureModel::IsInTeam() const {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team && !team->TeamID.empty();
}

int MetaFeatureModel::GetTeamSize() const {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    // -1 means that the size is unknown, either without a team or with one that is not in the
    // cached entries.
    if (!team || team->TeamID.empty()) return -1;
    const auto entry = team->CachedTeamEntries.find(team->TeamID);
    return entry == team->CachedTeamEntries.end() ? -1 : entry->second.MembersCount;
}

bool MetaFeatureModel::CanOnboardInLevel() const {
    // The IsEventFinished test matters at the boundary: with a deadline of 0, the exact EndDate
    // still passes the deadline check, as the window includes its end.
    if (IsOnboarded() || IsBreaktimeLevelNext() || IsPlayerOnCooldown() || !IsBeforeOnboardingDeadline() ||
        IsEventFinished())
        return false;
    return CanOnboard();
}

bool MetaFeatureModel::ShouldTriggerProgression() const {
    if (IsBreaktimeLevelNext()) return false;
    // A level begun inside the window still counts if the feature becomes unavailable while it is
    // being played.
    if (!IsAvailable() && !WasLevelStartedWithinEventTime()) return false;
    return IsOnboarded() && !IsPlayerOnCooldown() && !HasWon() && !HasFailed();
}

int MetaFeatureModel::DisplayPendingRewardsAmount() const {
    return State->PendingRewardCount();
}

bool MetaFeatureModel::HasPendingRewards() const {
    return !State->PendingRewards.empty();
}

bool MetaFeatureModel::ShouldShowFinishedScreen() const {
    // OngoingExpired does not qualify, so the screen waits until the running level has ended.
    return !IsOfflineForEndFlow() && GetCurrentFeatureStatus() == Finished && !State->EndWindowShownOnce(EndDate);
}

bool MetaFeatureModel::ShouldShowOnboardPopUp() const {
    // A player who has never joined an event qualifies whenever the feature waits; others only
    // while the session's game count is 1, which a missing session, counted as 0, does not meet.
    return GetCurrentFeatureStatus() == WaitingToOnboard && (State->TotalEventsPlayed == 0 || GamesOfSession() == 1);
}

bool MetaFeatureModel::ShouldAutoClaimRewards() const {
    if (Config->AutoClaim) return true;
    const auto& result = State->LastResult;
    // With a gap of 5 and a result at level 12, rewards are claimed automatically from level 17
    // on. A result stored with level 0 does not trigger it.
    return result && result->Timestamp.Level >= 1 &&
           PlayerLevel() - result->Timestamp.Level >= Config->AutoClaimLevelGap;
}

bool MetaFeatureModel::IsOfflineWhenOnlineRequired() const {
    if (!Config->RequiresOnlineConnection) return false;
    IConnectivityManager* connectivity = MetaFeatureServices::Connectivity();
    // A missing connectivity service counts as offline.
    return !connectivity || !connectivity->PseudoinstantConnectivityTest();
}

bool MetaFeatureModel::IsOfflineForEndFlow() const {
    // While this holds, the status can stay Finished but the finished screen is held back, to be
    // shown once the player is online.
    return RequiresOnlineConnectionForEndFlow() && !MetaFeatureServices::IsOnline();
}

} // namespace pitfold
