/*
 * Holds the strike rush's rules and saved record: the event window, enrolment, the multiplier
 * ladder, the checkpoints and the rewards still to claim. A model is built from the config, from a
 * saved state or from the config with a backend snapshot laid over it, and the logic service then
 * moves it on. Checkpoints go from inactive through active and completed to claimed, and
 * CurrentState is the saved truth that the state machine follows. Times are compared with the
 * proxy's secured clock, so a debug offset there moves the event too.
 */
#include "game/meta/strikerush/StrikeRushModel.h"

#include <ranges>

#include "core/text/Text.h"
#include "game/config/Rewards.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushState.h"

namespace pitfold {

using enum StrikeRushSoloMilestoneState;

StrikeRushSoloMilestone::StrikeRushSoloMilestone() = default;
StrikeRushSoloMilestone::StrikeRushSoloMilestone(int id, int pointsRequired, std::vector<RewardSettings> rewards)
    : Id(id), _pointsRequired(pointsRequired), _rewards(std::move(rewards)) {}

StrikeRushSoloMilestone::StrikeRushSoloMilestone(const StrikeRushSoloMilestone& other) = default;
StrikeRushSoloMilestone& StrikeRushSoloMilestone::operator=(const StrikeRushSoloMilestone& other) = default;
StrikeRushSoloMilestone::~StrikeRushSoloMilestone() = default;

const std::vector<RewardSettings>& StrikeRushSoloMilestone::Rewards() const {
    return _rewards;
}

int StrikeRushSoloMilestone::RewardCount() const {
    return int(_rewards.size());
}

// Each state leads only to the next one, and Claimed leads nowhere, so a reward can't become
// claimable again through ChangeState. The table is built once and shared by all checkpoints.
const StateMachine<StrikeRushSoloMilestoneState>::Transitions& StrikeRushSoloMilestone::Transitions() {
    static const StateMachine<StrikeRushSoloMilestoneState>::Transitions table = {
        {Inactive, {Active}}, {Active, {Completed}}, {Completed, {Claimed}}, {Claimed, {}}};
    return table;
}

bool StrikeRushSoloMilestone::ChangeState(StrikeRushSoloMilestoneState newState) {
    // CurrentState may have been written directly, by a load or from the backend, so the machine
    // is brought in line first; otherwise the move would be judged from an old state.
    _stateMachine.SetState(CurrentState);
    if (!_stateMachine.TransitionTo(newState)) return false;
    CurrentState = newState;
    return true;
}

// Skips the transition table. It serves as the fallback where ChangeState has refused a move that
// must happen all the same.
void StrikeRushSoloMilestone::SetState(StrikeRushSoloMilestoneState state) {
    _stateMachine.SetState(state);
    CurrentState = state;
}

// A finished checkpoint reads as full whatever its stored progress: one of 20 points restored from
// the backend as completed may hold 0 and still gives 20.
int StrikeRushSoloMilestone::GetCurrentPointsProgress() const {
    if (IsDone()) return _pointsRequired;
    return IsActive() ? CurrentProgress : 0;
}

// The strings are the keys of the saved record, so renaming one cuts existing saves off from its
// value. The state machine is not saved and is set again from CurrentState.
void StrikeRushSoloMilestone::Describe(Fields& fields) {
    fields("Id", Id);
    fields("PointsRequired", _pointsRequired);
    fields("Rewards", _rewards);
    fields("CurrentProgress", CurrentProgress);
    fields("CurrentState", CurrentState);
}

void StrikeRushStateFlags::Describe(Fields& fields) {
    fields("HasFirstEnrolled", HasFirstEnrolled);
    // The default must lie below the first index: -1 < 0 shows the first step's onboarding, while
    // 0 would count it as seen.
    fields.WithDefault("LatestMultiplierSeenOnOnboarding", LatestMultiplierSeenOnOnboarding, Json(-1));
    fields("HasSeenResetMultiplier", HasSeenResetMultiplier);
    fields("HasSeenBadgeAfterFinishedEvent", HasSeenBadgeAfterFinishedEvent);
    fields("HasSeenInfoScreenAsFtue", HasSeenInfoScreenAsFtue);
}

// The comparison is strict, so at exactly EndDate the event still runs.
bool StrikeRushModel::IsFinished() const {
    // An end heard stays heard on a clock set back inside the window, unless a start takes it back.
    return HasViewedFinishedEvent || StrikeRushProxy::GetSecuredDateTime() > EndDate;
}

// With a threshold of 60, a player can join at 60.5 minutes left but no longer at exactly 60.
// After the end the difference is negative and fails as well.
bool StrikeRushModel::CanEnroll() const {
    return (EndDate - StrikeRushProxy::GetSecuredDateTime()).TotalMinutes() > double(TimeRemainingThreshold);
}

void StrikeRushModel::Enroll(int playerLevelAtEnroll) {
    EnrollmentDate = StrikeRushProxy::GetSecuredDateTime().ToUnixSeconds();
    PlayerLevelWhenEnroll = playerLevelAtEnroll;
    IsEnrolled = true;
}

// An index of 7 on a ladder of 5 gives 4, and a negative one gives 0. The empty ladder returns
// early because std::clamp is undefined when its upper bound, here -1, lies below the lower.
int StrikeRushModel::ClampedMultiplierIndex() const {
    if (MultiplierValues.empty()) return 0;
    return std::clamp(MultiplierIndex, 0, int(MultiplierValues.size()) - 1);
}

// An empty ladder gives 0 rather than 1, so points earned under it come to nothing.
int StrikeRushModel::GetMultiplierValue(int index) const {
    if (MultiplierValues.empty()) return 0;
    return MultiplierValues[size_t(std::clamp(index, 0, int(MultiplierValues.size()) - 1))];
}

int StrikeRushModel::GetMultiplier() const {
    return GetMultiplierValue(MultiplierIndex);
}

// With 5 steps, a saved index of 9 is clamped to 4, raised to 5 and cut back to 4. On an empty
// ladder the inner max keeps the result at 0.
void StrikeRushModel::IncreaseMultiplier() {
    // A ladder shortened since the save leaves the index past its end; it climbs no further than the last step.
    MultiplierIndex = std::min(ClampedMultiplierIndex() + 1, std::max(int(MultiplierValues.size()) - 1, 0));
}

void StrikeRushModel::CacheCalculationParameters(int pointsToAdd, int currentGameMultiplier) {
    LastPointsAdded = pointsToAdd;
    CurrentGameMultiplier = currentGameMultiplier;
}

// Compares ladder indexes, not factors: with 1 seen last, reaching index 2 shows the onboarding,
// and falling back to 0 does not.
bool StrikeRushModel::ShouldShowNewMultiplierOnboarding(int latestMultiplierSeenOnboarding) const {
    return latestMultiplierSeenOnboarding < MultiplierIndex;
}

bool StrikeRushModel::ShouldShowResetMultiplierOnboarding(bool hasSeenResetMultiplier) const {
    return !hasSeenResetMultiplier && MultiplierIndex == 0;
}

// The tests run from the special cases to the usual one: not started gives the first checkpoint,
// all claimed gives the last, all done gives the last still to claim, and otherwise the active one
// counts. Callers must allow for null, which comes back for an empty list or a mix without an
// active checkpoint.
std::shared_ptr<StrikeRushSoloMilestone> StrikeRushModel::GetCurrentSoloMilestone() const {
    if (SoloMilestones.empty()) return nullptr;
    const auto all = [&](auto test) {
        return std::ranges::all_of(SoloMilestones, [&](const auto& m) { return std::invoke(test, *m); });
    };
    if (all(&StrikeRushSoloMilestone::IsInactive)) return SoloMilestones.front();
    if (all(&StrikeRushSoloMilestone::IsClaimed)) return SoloMilestones.back();
    if (all(&StrikeRushSoloMilestone::IsDone)) {
        const auto last =
            std::ranges::find_if(SoloMilestones | std::views::reverse, [](const auto& m) { return m->IsCompleted(); });
        // The search can't come up empty: all are done but not all are claimed, so at least one is
        // completed.
        return *last;
    }
    const auto active = std::ranges::find_if(SoloMilestones, [](const auto& m) { return m->IsActive(); });
    return active == SoloMilestones.end() ? nullptr : *active;
}

// Returns -1 for an empty list and when no checkpoint is active, which includes all being done
// with some still to claim. Check the result before using it as an index.
int StrikeRushModel::GetCurrentMilestoneIndex() const {
    if (SoloMilestones.empty()) return -1;
    const auto all = [&](auto test) {
        return std::ranges::all_of(SoloMilestones, [&](const auto& m) { return std::invoke(test, *m); });
    };
    if (all(&StrikeRushSoloMilestone::IsInactive)) return 0;
    if (all(&StrikeRushSoloMilestone::IsClaimed)) return int(SoloMilestones.size()) - 1;
    const auto active = std::ranges::find_if(SoloMilestones, [](const auto& m) { return m->IsActive(); });
    return active == SoloMilestones.end() ? -1 : int(active - SoloMilestones.begin());
}

std::shared_ptr<StrikeRushSoloMilestone>
StrikeRushModel::GetNextSoloMilestone(const std::shared_ptr<StrikeRushSoloMilestone>& current) const {
    // Without a starting point, the next checkpoint is the first one not yet done.
    if (!current) {
        const auto open = std::ranges::find_if(SoloMilestones, [](const auto& m) { return !m->IsDone(); });
        return open == SoloMilestones.end() ? nullptr : *open;
    }
    // Finds the checkpoint by pointer, not by id, so an equal copy from another record is not
    // found and gives null.
    const auto found = std::ranges::find(SoloMilestones, current);
    if (found == SoloMilestones.end() || std::next(found) == SoloMilestones.end()) return nullptr;
    return *std::next(found);
}

std::pair<std::shared_ptr<StrikeRushSoloMilestone>, std::shared_ptr<StrikeRushSoloMilestone>>
StrikeRushModel::CompleteMilestoneAndActivateNext(const std::shared_ptr<StrikeRushSoloMilestone>& milestone) {
    // A null, foreign or already finished checkpoint gives a pair of nulls and changes nothing, so
    // a second call for the same one does no harm.
    if (!milestone || std::ranges::find(SoloMilestones, milestone) == SoloMilestones.end() || milestone->IsDone())
        return {};
    // The table has no step from Inactive to Completed. Such a checkpoint is logged and forced, so
    // that it can't hold up those behind it.
    if (!milestone->ChangeState(Completed)) {
        StrikeRushLogger::LogError(fmt::format("Milestone {} can't change to completed state. Current state is {}.",
                                               milestone->Id, EnumName(milestone->CurrentState)));
        milestone->SetState(Completed);
    }
    const std::shared_ptr<StrikeRushSoloMilestone> next = GetNextSoloMilestone(milestone);
    std::shared_ptr<StrikeRushSoloMilestone> activated;
    // The second half of the result is set only when this call opened the next checkpoint; it
    // stays null after the last one or when the next was already open.
    if (next && next->IsInactive() && next->ChangeState(Active)) activated = next;
    // Closes other checkpoints left active with their points full. The next one is left out, since
    // the caller's loop may still be pouring points into it.
    for (const auto& other : SoloMilestones)
        if (other != next && other->IsActive() && other->CurrentProgress >= other->PointsRequired())
            other->ChangeState(Completed);
    return {milestone, activated};
}

// Needed after a load, because the record carries CurrentState but not the machine.
void StrikeRushModel::LoadMilestoneStateToStateMachine() {
    for (const auto& milestone : SoloMilestones)
        milestone->LoadStateToStateMachine();
}

// Gathers single rewards, not checkpoints: two completed ones with 2 and 3 rewards give 5. The
// checkpoint with id 0 is left out here. Each call writes a log line, also when it comes through
// the has and count methods below.
std::vector<RewardSettings> StrikeRushModel::GetUnclaimedSoloMilestonesRewards() const {
    std::vector<RewardSettings> rewards;
    for (const auto& milestone : SoloMilestones)
        if (milestone->IsCompleted() && milestone->Id != 0)
            rewards.insert(rewards.end(), milestone->Rewards().begin(), milestone->Rewards().end());
    StrikeRushLogger::Log(fmt::format("Get UnclaimedRushSoloMilestones Rewards: {}", rewards.size()));
    return rewards;
}

bool StrikeRushModel::HasUnclaimedSoloMilestonesRewards() const {
    return !GetUnclaimedSoloMilestonesRewards().empty();
}

// Lists what is completed and not yet claimed, again without id 0; a claimed checkpoint drops out.
StrikeRushSoloMilestones StrikeRushModel::GetCompletedSoloMilestones() const {
    StrikeRushSoloMilestones completed;
    for (const auto& milestone : SoloMilestones)
        if (milestone->IsCompleted() && milestone->Id != 0) completed.push_back(milestone);
    return completed;
}

// True only when every checkpoint is completed or claimed, not when some are. An empty list also
// gives true.
bool StrikeRushModel::HasCompletedSoloMilestones() const {
    return std::ranges::all_of(SoloMilestones, [](const auto& m) { return m->IsDone(); });
}

// Only marks the checkpoints, including the one with id 0, and pays nothing out. Collect the
// rewards first, because GetUnclaimedSoloMilestonesRewards finds none afterwards.
void StrikeRushModel::ClaimAllUnclaimedSoloMilestonesRewards() {
    for (const auto& milestone : SoloMilestones)
        if (milestone->IsCompleted() && !milestone->ChangeState(Claimed)) milestone->SetState(Claimed);
}

// A place without rewards gives a null pointer, and so false, even before any claim.
bool StrikeRushModel::HasUnclaimedLeaderboardRewards(int playerRank) const {
    return LeaderboardConfig.GetRewardsForRank(playerRank) && !LeaderboardRewardsClaimed;
}

// Looks at the rank alone and returns a copy, empty for a place without rewards. Whether they were
// claimed is for HasUnclaimedLeaderboardRewards to say.
std::vector<RewardSettings> StrikeRushModel::GetUnclaimedLeaderboardRewards(int playerRank) const {
    const std::vector<RewardSettings>* rewards = LeaderboardConfig.GetRewardsForRank(playerRank);
    return rewards ? *rewards : std::vector<RewardSettings>{};
}

int StrikeRushModel::GetUnclaimedLeaderboardRewardsCount(int playerRank) const {
    return int(GetUnclaimedLeaderboardRewards(playerRank).size());
}

int StrikeRushModel::GetTotalUnclaimedRewardsCount(int playerRank) const {
    return GetUnclaimedLeaderboardRewardsCount(playerRank) + int(GetUnclaimedSoloMilestonesRewards().size());
}

bool StrikeRushModel::HasUnclaimedRewards(int rank) const {
    return HasUnclaimedSoloMilestonesRewards() || HasUnclaimedLeaderboardRewards(rank);
}

// As with the checkpoints, the strings are the saved keys. A new field that must outlive a restart
// has to be added here.
void StrikeRushModel::Describe(Fields& fields) {
    fields("StartDate", StartDate);
    fields("EndDate", EndDate);
    fields("DebugTimeOffsetSeconds", DebugTimeOffsetSeconds);
    fields("TimeRemainingThreshold", TimeRemainingThreshold);
    fields("EnrollmentDate", EnrollmentDate);
    fields("IsEnrolled", IsEnrolled);
    fields("Points", Points);
    fields("MultiplierIndex", MultiplierIndex);
    fields("MultiplierValues", MultiplierValues, Mark::Replace);
    fields("SoloMilestones", SoloMilestones, Mark::Replace);
    fields("LeaderboardConfig", LeaderboardConfig);
    fields("BotConfig", BotConfig);
    fields("LeaderboardTiersConfig", LeaderboardTiersConfig);
    fields("OpponentsCount", OpponentsCount);
    fields("PlayerLevelWhenEnroll", PlayerLevelWhenEnroll);
    fields("CurrentDifficultyBotTier", CurrentDifficultyBotTier);
    fields("HasViewedFinishedEvent", HasViewedFinishedEvent);
    fields("EndHeardAt", EndHeardAt);
    fields("HasReportedEnd", HasReportedEnd);
    fields("StarterPaidInAnotherRush", StarterPaidInAnotherRush);
    fields("CheckpointsPaidInAnotherRush", CheckpointsPaidInAnotherRush, Mark::Replace);
    fields("PlacePaidInAnotherRush", PlacePaidInAnotherRush);
    // The default is -1, so that a rank never recorded can't be taken for a real place.
    fields.WithDefault("LastLeaderboardRank", LastLeaderboardRank, Json(-1));
    fields("WinStreak", WinStreak);
    fields("LastPointsAdded", LastPointsAdded);
    fields("CurrentGameMultiplier", CurrentGameMultiplier);
    fields("LeaderboardRewardsClaimed", LeaderboardRewardsClaimed);
    fields("HasSeenPopupOnboarding", HasSeenPopupOnboarding);
    fields("HasSeenOnboardingWhenCantEnroll", HasSeenOnboardingWhenCantEnroll);
    fields("HasSeenScreenAfterEventFinished", HasSeenScreenAfterEventFinished);
    fields("HasSeenScreenAfterFirstWin", HasSeenScreenAfterFirstWin);
    fields("HasSeenFirstPositionTooltip", HasSeenFirstPositionTooltip);
}

namespace StrikeRushModelProvider {

StrikeRushSoloMilestones ProcessMilestones(const std::vector<StrikeRushSoloMilestoneConfig>& milestoneConfigs) {
    StrikeRushSoloMilestones milestones;
    if (milestoneConfigs.empty()) StrikeRushLogger::LogError("No milestones found in current config.");
    for (const StrikeRushSoloMilestoneConfig& config : milestoneConfigs) {
        // An id that is no number is logged and becomes -1, but the checkpoint stays in the list.
        // Dropping it would shift the ones behind it against the backend's states, which are
        // matched by position.
        const std::optional<int> id = Text::ParseInt(config.Id);
        if (!id) StrikeRushLogger::LogError("Invalid milestone ID: " + config.Id);
        milestones.push_back(
            std::make_shared<StrikeRushSoloMilestone>(id.value_or(-1), config.PointsRequired, config.Rewards));
    }
    return milestones;
}

// Fills in the config's side only; points, enrolment and the seen marks keep the model's defaults.
std::shared_ptr<StrikeRushModel> CreateModel(const StrikeRushConfigObject& config) {
    auto model = std::make_shared<StrikeRushModel>();
    model->StartDate = config.StartDate;
    model->EndDate = config.EndDate;
    model->TimeRemainingThreshold = config.TimeRemainingThreshold;
    model->MultiplierValues = config.Multipliers;
    model->SoloMilestones = ProcessMilestones(config.SoloMilestones);
    model->LeaderboardConfig = config.LeaderboardConfig;
    model->BotConfig = config.BotConfig;
    model->LeaderboardTiersConfig = config.LeaderboardTiersConfig;
    model->OpponentsCount = config.OpponentsCount;
    return model;
}

std::shared_ptr<StrikeRushModel> CreateModelFromState(const StrikeRushModel& stored) {
    StrikeRushLogger::Log("Loading model from state.");
    // The end of an event is counted once, however often a restart finds it over with rewards to claim, so the mark
    // that it was counted is kept.
    auto model = std::make_shared<StrikeRushModel>(stored);
    // The copied checkpoints carry their saved state, and their machines must take it over before
    // the model is used.
    model->LoadMilestoneStateToStateMachine();
    return model;
}

void ApplySoloMilestoneStatesFromBackend(const StrikeRushSoloMilestones& milestones,
                                         const std::vector<int>& savedStates, int currentProgress) {
    // Pairs by position and stops at the shorter list: with 5 checkpoints and 3 saved states, the
    // last two stay as they were created.
    for (size_t i = 0; i < std::min(milestones.size(), savedStates.size()); ++i) {
        StrikeRushSoloMilestone& milestone = *milestones[i];
        switch (savedStates[i]) {
        case 1:
            milestone.CurrentState = Active;
            // Only the active checkpoint needs the progress, since finished ones read as full and
            // inactive ones as 0.
            milestone.CurrentProgress = currentProgress;
            break;
        case 2: milestone.CurrentState = Completed; break;
        case 3: milestone.CurrentState = Claimed; break;
        // A 0 or any unknown number counts as not started.
        default: milestone.CurrentState = Inactive; break;
        }
    }
}

std::shared_ptr<StrikeRushModel> CreateModelFromBackendModel(const StrikeRushConfigObject& config,
                                                             const StrikeRushBackendSnapshot& snapshot) {
    StrikeRushLogger::Log("Creating model from Backend.");
    // A snapshot without both dates has no event to restore; the null tells the caller so.
    if (snapshot.StartDate == DateTime::MinValue() || snapshot.EndDate == DateTime::MinValue()) return nullptr;
    // The ladder, rewards and opponents come from the config. The window and the player's progress
    // are then overwritten from the snapshot, so the event keeps the dates it was stored with even
    // if the config names others.
    std::shared_ptr<StrikeRushModel> model = CreateModel(config);
    StrikeRushSoloMilestones milestones = ProcessMilestones(config.SoloMilestones);
    ApplySoloMilestoneStatesFromBackend(milestones, snapshot.SoloMilestoneStates, snapshot.CurrentProgress);
    model->StartDate = snapshot.StartDate;
    model->EndDate = snapshot.EndDate;
    model->EnrollmentDate = snapshot.EnrollmentDate;
    model->IsEnrolled = snapshot.IsEnrolled;
    model->Points = snapshot.Points;
    model->MultiplierIndex = snapshot.MultiplierIndex;
    model->PlayerLevelWhenEnroll = snapshot.PlayerLevelWhenEnroll;
    model->CurrentDifficultyBotTier = snapshot.CurrentDifficultyBotTier;
    model->LeaderboardRewardsClaimed = snapshot.LeaderboardRewardsClaimed;
    // The seen marks arrive as numbers, and only exactly 1 counts as seen.
    model->HasSeenPopupOnboarding = snapshot.HasSeenPopupOnboarding == 1;
    model->HasSeenOnboardingWhenCantEnroll = snapshot.HasSeenOnboardingWhenCantEnroll == 1;
    model->HasSeenScreenAfterEventFinished = snapshot.HasSeenScreenAfterEventFinished == 1;
    model->HasSeenScreenAfterFirstWin = snapshot.HasSeenScreenAfterFirstWin == 1;
    model->HasSeenFirstPositionTooltip = snapshot.HasSeenFirstPositionTooltip == 1;
    // Replaces the untouched checkpoints that CreateModel made with the ones that received the
    // saved states.
    model->SoloMilestones = std::move(milestones);
    return model;
}

} // namespace StrikeRushModelProvider
} // namespace pitfold
