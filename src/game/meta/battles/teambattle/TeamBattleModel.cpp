/*
 * Derives the player's standing on the ladder from two things: the item count in a battle's record
 * and the configured steps, whose points are per step and not cumulative. Finding the current step
 * is the base for most answers, such as whether a step is active or completed and which rewards
 * were reached, while claims come from the record's last claimed step. Steps are compared by
 * number, so their numbers must rise along the ladder.
 */
#include "game/meta/battles/teambattle/TeamBattleModel.h"

#include "game/config/HeldRewardList.h"
#include "game/config/RewardType.h"
#include "game/meta/template/IMetaFeatureViewModel.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/DebugState.h"

namespace pitfold {

TeamBattleModel::TeamBattleModel(std::shared_ptr<TeamBattleConfig> config, std::shared_ptr<TeamBattleState> state)
    : OnlineFeatureModel(std::move(config), std::move(state)) {}

const MetaFeatureMilestone* TeamBattleModel::GetCurrentMilestone(const std::string& eventId,
                                                                 bool& isLastMilestoneCompleted) const {
    isLastMilestoneCompleted = false;
    const std::shared_ptr<TeamBattleEventData> battle = eventId.empty() ? nullptr : BattleState().BattleData(eventId);
    if (!battle) return nullptr;
    int sum = 0;
    for (const MetaFeatureMilestone& milestone : Milestones()) {
        sum += milestone.PointsRequired;
        // The comparison is strict, so a count that exactly meets a step completes it. With steps
        // of 10, 20 and 30, a count of 9 gives the first step and 10 gives the second, as 30 > 10.
        if (sum > battle->CollectedItems.Current()) return &milestone;
    }
    // Also set for a ladder without steps, where the returned pointer is null, so callers need to
    // check both.
    isLastMilestoneCompleted = true;
    return Milestones().empty() ? nullptr : &Milestones().back();
}

const MetaFeatureMilestone* TeamBattleModel::GetCurrentMilestone(bool& isLastMilestoneCompleted) const {
    return GetCurrentMilestone(BattleState().CurrentEventId, isLastMilestoneCompleted);
}

// Once the ladder is done the last step is still the current one, so it counts as active and
// completed at once.
bool TeamBattleModel::IsActive(const MetaFeatureMilestone& milestone) const {
    bool last = false;
    const MetaFeatureMilestone* current = GetCurrentMilestone(last);
    return current && current->Step == milestone.Step;
}

bool TeamBattleModel::IsInactive(const MetaFeatureMilestone& milestone) const {
    bool last = false;
    const MetaFeatureMilestone* current = GetCurrentMilestone(last);
    // Without a record of the current battle, each step counts as inactive.
    return !current || current->Step < milestone.Step;
}

bool TeamBattleModel::IsCompleted(const MetaFeatureMilestone& milestone) const {
    bool last = false;
    const MetaFeatureMilestone* current = GetCurrentMilestone(last);
    if (!current) return false;
    // The current step itself counts as completed just when the ladder is done; before that, the
    // steps below it do.
    return last ? current->Step >= milestone.Step : milestone.Step < current->Step;
}

bool TeamBattleModel::IsClaimed(const MetaFeatureMilestone& milestone) const {
    const std::shared_ptr<TeamBattleEventData> battle = BattleState().CurrentBattle();
    return battle && battle->LastClaimedMilestone >= milestone.Step;
}

const MetaFeatureMilestone* TeamBattleModel::GetLastViewedMilestone() const {
    const std::shared_ptr<TeamBattleEventData> battle = BattleState().CurrentBattle();
    if (!battle) return nullptr;
    for (const MetaFeatureMilestone& milestone : Milestones())
        if (milestone.Step == battle->LastViewedMilestone) return &milestone;
    // No step carries the stored number, so the current one stands in and the screen has no
    // distance to animate.
    bool last = false;
    return GetCurrentMilestone(last);
}

// Worked out from the count and not from the record's `LastClaimedMilestone`: the step before the
// current one, or the last step when the ladder is done. Null while the first step is being
// climbed.
const MetaFeatureMilestone* TeamBattleModel::GetLastClaimedMilestone() const {
    bool last = false;
    const MetaFeatureMilestone* current = GetCurrentMilestone(last);
    if (!current || last) return current;
    const MetaFeatureMilestone* before = nullptr;
    for (const MetaFeatureMilestone& milestone : Milestones())
        if (milestone.Step < current->Step) before = &milestone;
    return before;
}

// Judged by the claimed step, not by `LastViewedMilestone`. A claimed number above the last step,
// say 4 on a ladder ending at 3, counts only if the items have also reached the end.
bool TeamBattleModel::HasCompletedAndViewedAllMilestones() const {
    if (Milestones().empty()) return false;
    const std::shared_ptr<TeamBattleEventData> battle = BattleState().CurrentBattle();
    const int claimed = battle ? battle->LastClaimedMilestone : -1;
    const int lastStep = Milestones().back().Step;
    bool last = false;
    GetCurrentMilestone(last);
    return claimed == lastStep || (last && claimed >= lastStep);
}

int TeamBattleModel::GetPointsProgress(int currentPoints) const {
    if (Milestones().empty()) return currentPoints;
    int passed = 0;
    for (const MetaFeatureMilestone& milestone : Milestones()) {
        // With steps of 10, 20 and 30, 15 points give 5 in the second step, and 60 or more give
        // the full 30 of the last.
        if (currentPoints < passed + milestone.PointsRequired) return currentPoints - passed;
        passed += milestone.PointsRequired;
    }
    return Milestones().back().PointsRequired;
}

// The debug switch overrides everything; otherwise prediction needs an unfinished event and a
// current battle id.
bool TeamBattleModel::ShouldUseClientPrediction() const {
    if (const auto debug = PfdSaveGame::TryGet<DebugState>(); debug && debug->TeamBattleClientPredictionDisabled)
        return false;
    return !IsOnlineEventFinished() && !BattleState().CurrentEventId.empty();
}

// Sends the count of each recorded battle, not just the current one, keyed by its id. Records of
// another type are skipped.
Json TeamBattleModel::GetBackendScore() const {
    const TeamBattleState& state = BattleState();
    if (state.EventsData.empty()) return {};
    Json battles = Json::Object();
    for (const auto& [id, data] : state.EventsData)
        if (const auto battle = std::dynamic_pointer_cast<TeamBattleEventData>(data))
            battles.Set(id, battle->CollectedItems.Current());
    return Json::Object({{"teamBattleCollectedItems", std::move(battles)}});
}

GrantedRewardList TeamBattleModel::GetGrantedSoloRewards(const TeamBattleDTO* battle) const {
    GrantedRewardList granted;
    const std::shared_ptr<TeamBattleEventData> record = battle ? BattleState().BattleData(battle->EventId) : nullptr;
    if (!record) return granted;
    bool last = false;
    // Uses the given battle's own id, so the answer also holds for a battle that is no longer the
    // current one.
    const MetaFeatureMilestone* current = GetCurrentMilestone(battle->EventId, last);
    for (const MetaFeatureMilestone& milestone : Milestones()) {
        const bool completed = last || (current && milestone.Step < current->Step);
        // The steps rise, so none after the first unreached one can be completed.
        if (!completed) break;
        for (const RewardAmount& reward : RewardAmountsOf(milestone.Rewards)) {
            auto entry = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(reward.Type, reward.Quantity);
            // A negative step would turn into a huge number when made unsigned.
            entry->Step = unsigned(std::max(milestone.Step, 0));
            entry->ProductID = EnumName(reward.Type);
            entry->Claimed = record->LastClaimedMilestone >= milestone.Step;
            granted.push_back(std::move(entry));
        }
    }
    return granted;
}

int TeamBattleModel::TotalPoints() const {
    int sum = 0;
    for (const MetaFeatureMilestone& milestone : Milestones())
        sum += milestone.PointsRequired;
    return sum;
}

std::pair<float, float> TeamBattleModel::GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const {
    const std::shared_ptr<TeamBattleEventData> battle = BattleState().CurrentBattle();
    const int total = TotalPoints();
    // The check for zero also guards the divisions below.
    if (!battle || total == 0) return {0, 0};
    // The current share comes first, then the one this view model last saw: with 60 points in all,
    // 15 collected and 6 seen give 0.25 and 0.1.
    return {float(battle->CollectedItems.Current()) / float(total),
            float(battle->CollectedItems.GetLastSeen(viewModel)) / float(total)};
}

// Stores the seen count for this view model alone and leaves `LastViewedMilestone` as it is,
// unlike the main screen's `CacheLastSeen`.
void TeamBattleModel::CacheLastSeenValues(const IMetaFeatureViewModel& viewModel) {
    const std::shared_ptr<TeamBattleEventData> battle = BattleState().CurrentBattle();
    if (!battle) return;
    battle->CollectedItems.CacheLastSeen(viewModel);
    State->SetAsDirty();
    State->TrySave();
}

void TeamBattleModel::OnResetState(bool fullReset) {
    OnlineFeatureModel::OnResetState(fullReset);
    // Items gathered in a level are dropped on a partial reset too.
    BattleState().ItemsCollectedDuringLevel = 0;
}

} // namespace pitfold
