/*
 * Pays out the stages of the current entry and reports the event to analytics. A claim checks that
 * the stage is won, unpaid and readable, grants its rewards, records the stage index in the entry
 * and saves, and the later queries read those indices back to tell what is paid. Claiming one
 * stage and claiming all share the same tests and both answer through a ClaimRewardsResult
 * callback. The analytics half builds its records from the same entry, with stage numbers counted
 * from one, and an ended stage is marked in the save so that it is reported once.
 */
#include "game/config/Rewards.h"
#include "game/meta/events/flashevent/FlashEventAnalytics.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

// Keeps one element for each reward type, in the order in which the types first appear. A Coin
// reward of 50 followed by one of 30 leaves a single Coin element of 80.
void Merge(std::vector<RewardSettings>& merged, const RewardSettings& reward) {
    const auto same = std::ranges::find(merged, reward.Type, &RewardSettings::Type);
    if (same == merged.end())
        merged.push_back({.Type = reward.Type, .Quantity = reward.Quantity});
    else
        same->Quantity += reward.Quantity;
}

void Grant(const RewardSettings& reward) {
    if (const auto& resources = FlashEventServices::Resources())
        resources->GrantRewards(reward, FlashEventManager::ResourceSource, ResourceFlowReason::Other, {}, true);
}

} // namespace

// Rewards -----------------------------------------------------------------------------------------------------------

FlashEventManager::ClaimRewardsResult FlashEventManager::ClaimRewardsResult::CreateFailure() {
    return {};
}

FlashEventManager::ClaimRewardsResult
FlashEventManager::ClaimRewardsResult::CreateSuccess(pitfold::ChestType chestType,
                                                     std::vector<RewardSettings> rewards) {
    return {.Success = true, .ChestType = chestType, .Rewards = std::move(rewards)};
}

std::vector<RewardSettings> FlashEventManager::GetRewardsForStage(int stageIndex) const {
    const auto& stages = CurrentEntryStages();
    // An index outside the ladder gives an empty list, the same answer as a stage whose rewards
    // cannot be read, so callers need one test for both.
    if (stageIndex < 0 || stageIndex >= int(stages.size())) return {};
    return stages[size_t(stageIndex)].Rewards;
}

// Tiers are counted from the top of the ladder, whatever its length. With five stages, index 4
// gives tier 3, index 3 gives tier 2, and 0 to 2 give tier 1; a ladder of one stage has only tier
// 3.
ChestType FlashEventManager::GetChestType(int stageIndex, int stagesCount) {
    if (stageIndex == stagesCount - 1) return ChestType::DUEL_EVENT_TIER_3;
    if (stageIndex == stagesCount - 2) return ChestType::DUEL_EVENT_TIER_2;
    return ChestType::DUEL_EVENT_TIER_1;
}

// Each path calls onComplete once, before this method returns, so a caller can rely on an answer
// even when the claim is refused. Nothing is granted or recorded until all the checks have passed.
void FlashEventManager::TryClaimRewardsForStage(int stageIndex,
                                                const std::function<void(const ClaimRewardsResult&)>& onComplete) {
    // Capturing by reference is enough, because this helper is only called while the method runs.
    const auto fail = [&] {
        if (onComplete) onComplete(ClaimRewardsResult::CreateFailure());
    };
    if (stageIndex < 0) {
        Log::Error("{}Can not claim Event \"FlashEvent\" rewards for stage {}.", DEBUG_PREFIX, stageIndex);
        return fail();
    }
    // Comes before the check against the stage count, which reads the current entry.
    if (!IsParticipating()) {
        Log::Error("{}Tried to claim Event \"FlashEvent\" rewards for stage {}, but Player is not participating.",
                   DEBUG_PREFIX, stageIndex);
        return fail();
    }
    if (stageIndex >= CurrentEntryStagesCount()) {
        Log::Error("{}Tried to claim Event \"FlashEvent\" rewards for stage {}, but there are only {} stages.",
                   DEBUG_PREFIX, stageIndex, CurrentEntryStagesCount());
        return fail();
    }
    // The row's claim arrives a moment after the tap, and claiming everything can come in between: a stage pays once,
    // and only once it is won.
    if (CurrentEntryIsRewardClaimed(stageIndex) || stageIndex > CurrentEntryHighestWonStageIndex()) {
        Log::Error("{}Tried to claim Event \"FlashEvent\" rewards for stage {}, but it is claimed or not won.",
                   DEBUG_PREFIX, stageIndex);
        return fail();
    }
    const std::vector<RewardSettings> rewards = GetRewardsForStage(stageIndex);
    // A stage whose rewards this build cannot read stays owed, to be paid by a build that can.
    if (rewards.empty()) {
        Log::Error("{}Tried to claim Event \"FlashEvent\" rewards for stage {}, but none of its rewards can be read.",
                   DEBUG_PREFIX, stageIndex);
        return fail();
    }
    KeepTheClaimsWithTheEntryEndedAhead({stageIndex});
    for (const RewardSettings& reward : rewards)
        Grant(reward);
    // The recorded index is what makes CurrentEntryIsRewardClaimed refuse this stage next time, so
    // it must be in the entry before the save.
    MutableEntry()->StageRewardsClaimedIndices.push_back(stageIndex);
    SaveState();
    // Triggered after SaveState, so that the checkpoint comes when the claim is already part of
    // the state.
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::RewardsGranted);
    if (onComplete)
        onComplete(ClaimRewardsResult::CreateSuccess(GetChestType(stageIndex, CurrentEntryStagesCount()), rewards));
}

// Changes nothing itself: it returns the merged rewards, and reports the stages behind them
// through the callback, in ascending order. highestNotClaimedStage is reset first and stays -1
// when there is nothing to pay.
std::vector<RewardSettings>
FlashEventManager::GetAllAvailableRewards(int& highestNotClaimedStage,
                                          const std::function<void(int)>& onNotClaimedStageIndex) const {
    highestNotClaimedStage = -1;
    std::vector<RewardSettings> merged;
    if (!IsParticipating()) return merged;
    // Limits the walk to stages that the ladder has: a highest won index of 4 on a ladder of three
    // stops at 2. With no stage won the index is below zero and the loop does not run.
    const int highest = std::min(CurrentEntryHighestWonStageIndex(), CurrentEntryStagesCount() - 1);
    // The same stages as one claim at a time would pay: none already claimed, and none whose rewards cannot be read.
    for (int stage = 0; stage <= highest; ++stage) {
        if (CurrentEntryIsRewardClaimed(stage) || GetRewardsForStage(stage).empty()) continue;
        for (const RewardSettings& reward : GetRewardsForStage(stage))
            Merge(merged, reward);
        highestNotClaimedStage = std::max(highestNotClaimedStage, stage);
        if (onNotClaimedStageIndex) onNotClaimedStageIndex(stage);
    }
    return merged;
}

// Unlike the claim of one stage, this also completes as a success when nothing is owed, with an
// empty reward list. It fails only when the player is not participating.
void FlashEventManager::TryClaimAllAvailableRewards(const std::function<void(const ClaimRewardsResult&)>& onComplete) {
    if (!IsParticipating()) {
        Log::Error("{}Tried to claim all available Event \"FlashEvent\" rewards, but Player is not participating.",
                   DEBUG_PREFIX);
        if (onComplete) onComplete(ClaimRewardsResult::CreateFailure());
        return;
    }
    std::vector<int> collected;
    int highest = -1;
    // The callback gathers the indices of exactly the stages whose rewards were merged, so what is
    // marked as claimed and what is granted cannot differ.
    const std::vector<RewardSettings> rewards =
        GetAllAvailableRewards(highest, [&collected](int stage) { collected.push_back(stage); });
    auto& claimed = MutableEntry()->StageRewardsClaimedIndices;
    claimed.insert(claimed.end(), collected.begin(), collected.end());
    if (!rewards.empty()) KeepTheClaimsWithTheEntryEndedAhead(collected);
    for (const RewardSettings& reward : rewards)
        Grant(reward);
    SaveState();
    // With nothing granted there is no checkpoint, though the state is saved all the same.
    if (!rewards.empty() && PfdSaveGame::Checkpoints)
        PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::RewardsGranted);
    if (onComplete)
        onComplete(ClaimRewardsResult::CreateSuccess(GetChestType(highest, CurrentEntryStagesCount()), rewards));
}

// Compares counts only, which works because both claim paths skip a stage that is already claimed
// and so add no index twice. A ladder of four needs four recorded claims.
bool FlashEventManager::HasClaimedAllRewards() const {
    // Against the entry's own ladder, which need not have three stages.
    return IsParticipating() && CurrentEntryStagesCount() > 0 &&
           int(CurrentEntryStageRewardsClaimedIndices().size()) >= CurrentEntryStagesCount();
}

// Counts only up to the highest won stage: with claims {0, 2} and a highest won index of 1, the
// result is 1.
int FlashEventManager::GetClaimedStageRewardsCount() const {
    int count = 0;
    for (int stage = 0; stage <= CurrentEntryHighestWonStageIndex(); ++stage)
        if (CurrentEntryIsRewardClaimed(stage)) ++count;
    return count;
}

// Covers the stages won, claimed or not. The position in the result is the stage index, and the
// tracking methods use it to ask whether that stage is claimed, so a stage without readable
// rewards keeps its place as an empty list.
std::vector<std::vector<RewardSettings>> FlashEventManager::GetGrantedRewardPerStage() const {
    std::vector<std::vector<RewardSettings>> perStage;
    const int highest = std::min(CurrentEntryHighestWonStageIndex(), CurrentEntryStagesCount() - 1);
    for (int stage = 0; stage <= highest; ++stage) {
        std::vector<RewardSettings> copies;
        for (const RewardSettings& reward : GetRewardsForStage(stage))
            copies.push_back({.Type = reward.Type, .Quantity = reward.Quantity});
        perStage.push_back(std::move(copies));
    }
    return perStage;
}

std::vector<RewardSettings> FlashEventManager::GetAllGrantedRewards() const {
    std::vector<RewardSettings> merged;
    for (const auto& stage : GetGrantedRewardPerStage())
        for (const RewardSettings& reward : stage)
            Merge(merged, reward);
    return merged;
}

// Analytics ---------------------------------------------------------------------------------------------------------

std::string FlashEventManager::GetEventId(int stageNumber) const {
    // The join day, not today, goes into the id, so all stages of one entry share the same prefix
    // and differ only in the number at the end. Without an entry the current time stands in.
    const DateTime joined = CurrentEntry() ? CurrentEntryJoinTimeUtc() : Now();
    return fmt::format("pickaxe_duel_{}_stage_{}", joined.ToString("yyyy-MM-dd"), stageNumber);
}

std::string FlashEventManager::GetDuelStatus(FlashEventDuelEndStates endState) {
    switch (endState) {
    case FlashEventDuelEndStates::None: return "InProgress";
    case FlashEventDuelEndStates::Won: return "Win";
    case FlashEventDuelEndStates::Lost: return "Loss";
    }
    // Reached only for a value outside the enum; the switch has no default, so that a compiler can
    // warn when a new state is added.
    return {};
}

void FlashEventManager::TrackJoinedEvent() const {
    // Stage indices start at 0 and reported stages at 1. Without a duel the first stage is
    // reported.
    const int stage = CurrentDuel() ? CurrentEntryCurrentDuelStageIndex() + 1 : 1;
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(stage);
    data.Stage = stage;
    data.EventCount = EventsPlayedCount();
    // Hours are cut to whole ones, so 5.9 hours since the last event is sent as 5. The field keeps
    // its default when no earlier end is recorded.
    if (FlashEventServices::Save())
        if (const auto ended = SavedState().LastEventEndedTime)
            data.HoursGap = float(std::trunc((Now() - *ended).TotalHours()));
    data.Track();
}

// Reports one finished level while the entry still runs. Outside a duel the stage is the next one
// to play, the scores and place are 0, and the status is NotJoined.
void FlashEventManager::TrackProgress(bool won, int attemptIndex) const {
    if (CurrentEntryIsFinished()) return;
    const bool inDuel = CurrentEntryIsParticipatingInDuel();
    const int stage = (inDuel ? CurrentEntryCurrentDuelStageIndex() : GetNextStageIndex()) + 1;
    const int botScore = inDuel ? GetBotScore() : 0;
    FlashEventProgressAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(stage);
    data.Stage = stage;
    // A tie counts for the player: 10 against 10 is place 1, 9 against 10 is place 2, and 0 means
    // that there is no duel to be placed in.
    data.LeaderboardPlace = inDuel ? (CurrentEntryCurrentDuelPlayerScore() < botScore ? 2 : 1) : 0;
    // Points are reported only for a level won during a duel; attemptIndex decides how many.
    data.PointsEarned = won && inDuel ? GetPointsToGrant(attemptIndex) : 0;
    data.PlayersScore = inDuel ? CurrentEntryCurrentDuelPlayerScore() : 0;
    data.BotsScore = std::vector{botScore};
    data.EventCount = EventsPlayedCount();
    data.DuelStatus = inDuel ? GetDuelStatus(CurrentEntryCurrentDuelEndState()) : "NotJoined";
    data.LevelStatus = won ? "completed" : "failed";
    data.Track();
}

// Sends one end record per stage. StageEndedTracked remembers the stages already reported, so a
// second call for the same stage returns without sending.
void FlashEventManager::TrackEventEnded(EndReasonType endReason) {
    if (!FlashEventServices::Save() || !CurrentEntry()) return;
    // Once the current duel is gone, the stage of the previous duel is the one that ended.
    const int stage = (CurrentDuel() ? CurrentEntryCurrentDuelStageIndex() : CurrentEntryPreviousDuelStageIndex()) + 1;
    FlashEventState& saved = SavedState();
    if (std::ranges::count(saved.StageEndedTracked, stage) > 0) return;
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(stage);
    data.EventCount = EventsPlayedCount();
    data.LeaderboardPlace = saved.LatestDuelState == FlashEventDuelEndStates::Won ? 1 : 2;
    data.PlayersScore = CurrentDuel() ? CurrentEntryCurrentDuelPlayerScore() : 0;
    data.BotsScore = std::vector{GetBotScore()};
    data.Stage = stage;
    data.EndReason = endReason;
    const auto perStage = GetGrantedRewardPerStage();
    for (size_t index = 0; index < perStage.size(); ++index) {
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(perStage[index]);
        granted->Claimed = CurrentEntryIsRewardClaimed(int(index));
        data.RewardsGranted.push_back(granted);
    }
    data.RewardsCollected = GetClaimedStageRewardsCount();
    // The mark is set before the record goes out, because SendEndRecords relies on both being
    // written together.
    saved.StageEndedTracked.push_back(stage);
    PfdSaveGame::SetDirty<FlashEventState>();
    // When a kept entry is holding the end reports, the record stays with it; otherwise it goes
    // out now.
    if (KeptEntry* const held = EndReportsHeldWith())
        held->Hold(data);
    else
        SendEndRecords({data.Parameters()});
}

// The direct route through Analytics is taken only when KeepAndSend reports that it did not take
// the records.
void FlashEventManager::SendEndRecords(const std::vector<Json>& records) const {
    // The records and the marks of their stages reach the disk in one write, and only then do the records go: a kill
    // before the write ends the stages again at the next start, and one after it leaves the records to go again under
    // the same ids, which the collector counts once.
    if (!EndRecordsKeptIn<FlashEventState>::KeepAndSend(FlashEventServices::Save(), records, "Flash event end"))
        for (const Json& record : records)
            Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

void FlashEventManager::TrackInvitation(bool hasJoined,
                                        EventInvitationAnalyticsData::AnalyticsInvitationType invitationType) const {
    const int stage = CurrentDuel() ? CurrentEntryCurrentDuelStageIndex() + 1 : 1;
    EventInvitationAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(stage);
    data.Invitation = invitationType;
    data.Stage = stage;
    data.AcceptedEventParticipation = hasJoined;
    data.Track();
}

void FlashEventManager::TrackMenuClosed(double timeSpent) const {
    MenuClosedAnalyticsData data;
    data.MenuName = EventName;
    // Rounded to hundredths of a second: 12.346 is sent as 12.35.
    data.TimeSpent = float(std::round(timeSpent * 100) / 100);
    data.MilestoneReached = unsigned(CurrentDuel() ? CurrentEntryCurrentDuelStageIndex() + 1 : 1);
    const auto perStage = GetGrantedRewardPerStage();
    // The index is the stage index here too, so each reward group carries the claimed flag of its
    // own stage.
    for (size_t index = 0; index < perStage.size(); ++index) {
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(perStage[index]);
        granted->Claimed = CurrentEntryIsRewardClaimed(int(index));
        data.GrantedRewards.push_back(granted);
    }
    data.ClaimedRewards = GetClaimedStageRewardsCount();
    data.Track();
}

} // namespace pitfold
