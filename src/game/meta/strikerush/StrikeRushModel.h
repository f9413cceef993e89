#pragma once

#include "core/time/DateTime.h"
#include "game/config/RewardsForward.h"
#include "game/meta/shared/progression/IProgressionBarMilestone.h"
#include "game/meta/strikerush/StrikeRushConfig.h"
#include "game/util/StateMachine.h"

namespace pitfold {

enum class StrikeRushSoloMilestoneState { Inactive = 0, Active = 1, Completed = 2, Claimed = 3 };
ENUM_NAMES(StrikeRushSoloMilestoneState, Inactive, Active, Completed, Claimed)

/// One checkpoint of the solo track. It fills while it is the active one, and then waits to be claimed. The one with
/// id 0 is the starter: the badge presents it, and it never counts among the rewards to claim.
class StrikeRushSoloMilestone final : public IProgressionBarMilestone {
public:
    StrikeRushSoloMilestone();
    StrikeRushSoloMilestone(int id, int pointsRequired, std::vector<RewardSettings> rewards);
    StrikeRushSoloMilestone(const StrikeRushSoloMilestone& other);
    StrikeRushSoloMilestone& operator=(const StrikeRushSoloMilestone& other);
    ~StrikeRushSoloMilestone() override;

    int PointsRequired() const override { return _pointsRequired; }
    const std::vector<RewardSettings>& Rewards() const override;
    int RewardCount() const;

    bool IsInactive() const { return CurrentState == StrikeRushSoloMilestoneState::Inactive; }
    bool IsActive() const { return CurrentState == StrikeRushSoloMilestoneState::Active; }
    bool IsCompleted() const { return CurrentState == StrikeRushSoloMilestoneState::Completed; }
    bool IsClaimed() const { return CurrentState == StrikeRushSoloMilestoneState::Claimed; }
    bool IsDone() const { return IsCompleted() || IsClaimed(); }

    /// Only along Inactive, Active, Completed, Claimed. The machine follows `CurrentState` first, since the saved
    /// state and the backend set that alone.
    bool ChangeState(StrikeRushSoloMilestoneState newState);
    void SetState(StrikeRushSoloMilestoneState state);
    /// What the bar shows of it.
    int GetCurrentPointsProgress() const;
    void LoadStateToStateMachine() { _stateMachine.SetState(CurrentState); }

    void Describe(Fields& fields);

    /// Its place on the track, from 0; -1 when the configuration's id was not a number.
    int Id = -1;
    int CurrentProgress = 0;
    StrikeRushSoloMilestoneState CurrentState = StrikeRushSoloMilestoneState::Inactive;

private:
    int _pointsRequired = 0;
    std::vector<RewardSettings> _rewards;
    StateMachine<StrikeRushSoloMilestoneState> _stateMachine{StrikeRushSoloMilestoneState::Inactive, Transitions()};

    static const StateMachine<StrikeRushSoloMilestoneState>::Transitions& Transitions();
};

using StrikeRushSoloMilestones = std::vector<std::shared_ptr<StrikeRushSoloMilestone>>;

/// What the player has been shown once, across events.
struct StrikeRushStateFlags {
    bool HasFirstEnrolled = false;
    /// The highest multiplier index whose screen has been shown; -1 for none.
    int LatestMultiplierSeenOnOnboarding = -1;
    bool HasSeenResetMultiplier = false;
    bool HasSeenBadgeAfterFinishedEvent = false;
    bool HasSeenInfoScreenAsFtue = false;

    void Describe(Fields& fields);
};

/// One strike rush event as the player lives it: its window and rules, copied when it began, the player's points,
/// multiplier and streak, the solo track, and which of its screens have been seen.
class StrikeRushModel {
public:
    /// Now is after the end, or the end has been heard; the end itself still counts as running.
    bool IsFinished() const;
    /// More minutes are left than the threshold.
    bool CanEnroll() const;
    void Enroll(int playerLevelAtEnroll);
    void AddPoints(int points) { Points += points; }
    /// The value at the multiplier index, which a ladder that has become shorter clamps; 0 without a ladder.
    int GetMultiplier() const;
    int GetMultiplierValue(int index) const;
    /// The index, within the ladder.
    int ClampedMultiplierIndex() const;
    void IncreaseMultiplier();
    void ResetMultiplier() { MultiplierIndex = 0; }
    void IncreaseWinStreak() { ++WinStreak; }
    void ResetWinStreak() { WinStreak = 0; }
    void CacheCalculationParameters(int pointsToAdd, int currentGameMultiplier);
    bool ShouldShowNewMultiplierOnboarding(int latestMultiplierSeenOnboarding) const;
    bool ShouldShowResetMultiplierOnboarding(bool hasSeenResetMultiplier) const;

    /// Null when the track is empty, or when no checkpoint is active between done and untouched ones.
    std::shared_ptr<StrikeRushSoloMilestone> GetCurrentSoloMilestone() const;
    std::shared_ptr<StrikeRushSoloMilestone> CurrentMilestone() const { return GetCurrentSoloMilestone(); }
    int GetCurrentMilestoneIndex() const;
    std::shared_ptr<StrikeRushSoloMilestone>
    GetNextSoloMilestone(const std::shared_ptr<StrikeRushSoloMilestone>& current) const;
    /// The completed checkpoint and the one that this activated, either of which may be null.
    std::pair<std::shared_ptr<StrikeRushSoloMilestone>, std::shared_ptr<StrikeRushSoloMilestone>>
    CompleteMilestoneAndActivateNext(const std::shared_ptr<StrikeRushSoloMilestone>& milestone);
    void LoadMilestoneStateToStateMachine();

    std::vector<RewardSettings> GetUnclaimedSoloMilestonesRewards() const;
    bool HasUnclaimedSoloMilestonesRewards() const;
    StrikeRushSoloMilestones GetCompletedSoloMilestones() const;
    /// Every checkpoint done; true for an empty track.
    bool HasCompletedSoloMilestones() const;
    void ClaimAllUnclaimedSoloMilestonesRewards();
    bool HasUnclaimedLeaderboardRewards(int playerRank) const;
    std::vector<RewardSettings> GetUnclaimedLeaderboardRewards(int playerRank) const;
    int GetUnclaimedLeaderboardRewardsCount(int playerRank) const;
    int GetTotalUnclaimedRewardsCount(int playerRank) const;
    void ClaimUnclaimedLeaderboardRewards() { LeaderboardRewardsClaimed = true; }
    bool HasUnclaimedRewards(int rank) const;

    void Describe(Fields& fields);

    DateTime StartDate;
    DateTime EndDate;
    float DebugTimeOffsetSeconds = 0;
    int TimeRemainingThreshold = 0;
    /// Unix seconds.
    int64_t EnrollmentDate = 0;
    bool IsEnrolled = false;
    int Points = 0;
    int MultiplierIndex = 0;
    std::vector<int> MultiplierValues;
    StrikeRushSoloMilestones SoloMilestones;
    pitfold::LeaderboardConfig LeaderboardConfig;
    StrikeRushBotConfig BotConfig;
    StrikeRushLeaderboardTiersConfig LeaderboardTiersConfig;
    int OpponentsCount = 0;
    int PlayerLevelWhenEnroll = 0;
    int CurrentDifficultyBotTier = 0;
    bool HasViewedFinishedEvent = false;
    /// The clock that first heard the end; the empty date before that, and in a rush kept by an earlier build.
    DateTime EndHeardAt;
    /// The end has been reported: once, when the finished rush owed nothing more.
    bool HasReportedEnd = false;
    /// The starter was settled unpaid, its window's starter having been paid in another rush of that window.
    bool StarterPaidInAnotherRush = false;
    /// The checkpoints past the starter settled unpaid, by their ids, another rush of the window having paid them.
    std::vector<int> CheckpointsPaidInAnotherRush;
    /// The place on the board was settled unpaid, another rush of the window having paid its place.
    bool PlacePaidInAnotherRush = false;
    int LastLeaderboardRank = -1;
    int WinStreak = 0;
    int LastPointsAdded = 0;
    int CurrentGameMultiplier = 0;
    bool LeaderboardRewardsClaimed = false;
    bool HasSeenPopupOnboarding = false;
    bool HasSeenOnboardingWhenCantEnroll = false;
    bool HasSeenScreenAfterEventFinished = false;
    bool HasSeenScreenAfterFirstWin = false;
    bool HasSeenFirstPositionTooltip = false;
};

struct StrikeRushBackendSnapshot;

namespace StrikeRushModelProvider {

std::shared_ptr<StrikeRushModel> CreateModel(const StrikeRushConfigObject& config);
StrikeRushSoloMilestones ProcessMilestones(const std::vector<StrikeRushSoloMilestoneConfig>& milestoneConfigs);
/// The same event after a restart: the stored record, with its checkpoints' machines brought in line.
std::shared_ptr<StrikeRushModel> CreateModelFromState(const StrikeRushModel& stored);
/// Null when the snapshot has no window.
std::shared_ptr<StrikeRushModel> CreateModelFromBackendModel(const StrikeRushConfigObject& config,
                                                             const StrikeRushBackendSnapshot& snapshot);
void ApplySoloMilestoneStatesFromBackend(const StrikeRushSoloMilestones& milestones,
                                         const std::vector<int>& savedStates, int currentProgress);

} // namespace StrikeRushModelProvider
} // namespace pitfold
