#include "game/meta/ladder/LadderAnalyticsHandler.h"

#include "core/text/NumberFormat.h"
#include "game/meta/ladder/LadderConfig.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold::LadderAnalyticsHandler {
namespace {

const LadderEventState& State() {
    return PfdSaveGame::Get<LadderEventState>();
}

int PlayerLevel() {
    return PfdSaveGame::Get<PlayerState>().Level();
}

int EventCount() {
    return State().NumberOfLaddersJoined + 1;
}

template <class Record>
void FillEventKeys(Record& record) {
    record.EventName = EventName;
    record.EventID = EventId();
    record.IsAutoStart = true;
}

/// Hours to two decimals, halves to even.
float RoundedHours(TimeSpan span) {
    return float(NumberFormat::Round(span.TotalHours(), 2));
}

} // namespace

std::string EventId() {
    const DateTime end = State().LadderEndDateTime;
    const DateTime date = end == DateTime() ? LadderServices::Clock()->UtcNow() : end;
    return fmt::format("treasure_hunt_{}_attempt_{}", date.ToString("yyyy-MM-dd"), EventCount());
}

int LadderEventProgressAnalyticsData::LevelsCompleted() const {
    return PlayerLevel() + (HasWon ? 1 : 0);
}

Json LadderEventProgressAnalyticsData::ToDictionary() const {
    Json parameters = EventProgressAnalyticsData::ToDictionary();
    parameters.Set("level_status", LevelStatus());
    return parameters;
}

void TrackStarted() {
    EventStartAnalyticsData record;
    FillEventKeys(record);
    record.EventCount = EventCount();
    if (const std::optional<DateTime> end = State().LastLadderEndTime)
        record.HoursGap = RoundedHours(LadderServices::Clock()->UtcNow() - *end);
    // The record is kept with the ladder's end date, which names it, and goes once a write holds both: a kill before
    // that write starts the ladder again at the next start, and one after it leaves the record to go again under the
    // same id. Kept after the end record of the ladder before it, it goes after that one too.
    if (!EndRecordsKeptIn<LadderEventState>::KeepStartAndSend(LadderServices::Save(), record.Parameters(),
                                                              "Treasure hunt start"))
        record.Track();
}

void TrackProgress(int pointsEarned, bool hasWon) {
    LadderEventProgressAnalyticsData record(hasWon);
    FillEventKeys(record);
    record.PointsEarned = pointsEarned;
    record.PlayersScore = State().TotalNumberOfSpecialItemsGetForThisLadder;
    record.BotsScore = std::vector<int>();
    record.EventCount = EventCount();
    // While the ladder's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    if (!EndRecordsKeptIn<LadderEventState>::KeepBehindTheHeld(LadderServices::Save(), record.Parameters(),
                                                              record.AnalyticEventName(), "Treasure hunt progress"))
        record.Track();
}

void TrackEnded(const std::vector<LadderStepData>& steps, EventEndAnalyticsData::EndReasonType reason) {
    const int paid = State().LadderCurrentRewardIndex;
    EventEndAnalyticsData record;
    FillEventKeys(record);
    record.EventCount = EventCount();
    record.PlayersScore = State().TotalNumberOfSpecialItemsGetForThisLadder;
    record.BotsScore = std::vector<int>();
    record.EventSoloProgression = steps.empty() ? 0 : float(paid) / float(steps.size());
    record.RewardsCollected = paid;
    record.EndReason = reason;
    PopulateGrantedRewardsList(steps, record.RewardsGranted);
    // The record and the mark of the ladder's end reach the disk in one write, and only then does the record go: a
    // kill before the write ends the ladder again at the next start, and one after it leaves the record to go again
    // under the same id, which the collector counts once.
    if (!EndRecordsKeptIn<LadderEventState>::KeepAndSend(LadderServices::Save(), {record.Parameters()},
                                                         "Treasure hunt end"))
        record.Track();
}

void SendKeptEndRecords() {
    EndRecordsKeptIn<LadderEventState>::SendKept(LadderServices::Save());
}

void TrackMenuClosed(const std::vector<LadderStepData>& steps, float timeSpent) {
    MenuClosedAnalyticsData record;
    record.MenuName = EventName;
    record.TimeSpent = timeSpent;
    record.MilestoneReached = unsigned(std::max(State().LadderCurrentRewardIndex, 0));
    record.ClaimedRewards = State().LadderCurrentRewardIndex;
    PopulateGrantedRewardsList(steps, record.GrantedRewards);
    record.Track();
}

void PopulateGrantedRewardsList(const std::vector<LadderStepData>& steps, GrantedRewardList& list) {
    const int paid = std::min(State().LadderCurrentRewardIndex, int(steps.size()));
    for (int i = 0; i < paid; ++i) {
        const HeldReward& paidReward = steps[size_t(i)].rewardInfos;
        auto reward =
            std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(paidReward.Type(), paidReward.Quantity());
        reward->Claimed = true;
        list.push_back(std::move(reward));
    }
}

} // namespace pitfold::LadderAnalyticsHandler
