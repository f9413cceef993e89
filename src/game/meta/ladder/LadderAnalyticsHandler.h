#pragma once

#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

struct LadderStepData;

/// The treasure hunt's live-ops reports: a ladder starts, a level ends, a ladder ends, the ladder is closed.
namespace LadderAnalyticsHandler {

inline constexpr const char* EventName = "TreasureHunt";

/// "treasure_hunt_2024-05-06_attempt_1", from the saved end of the ladder, or today before the first one.
std::string EventId();

/// A level's report, which says whether it was won.
struct LadderEventProgressAnalyticsData : EventProgressAnalyticsData {
    explicit LadderEventProgressAnalyticsData(bool hasWon) : HasWon(hasWon) {}
    int LevelsCompleted() const override;
    std::string LevelStatus() const { return HasWon ? "completed" : "failed"; }
    Json ToDictionary() const override;

    bool HasWon;
};

void TrackStarted();
void TrackProgress(int pointsEarned, bool hasWon);
/// Keeps the ladder's end record with the state that marks its end, and sends it once that is written.
void TrackEnded(const std::vector<LadderStepData>& steps, EventEndAnalyticsData::EndReasonType reason);
/// Sends the end and start records that the state keeps and the collector has not confirmed.
void SendKeptEndRecords();
void TrackMenuClosed(const std::vector<LadderStepData>& steps, float timeSpent);
/// One claimed entry for each step paid so far.
void PopulateGrantedRewardsList(const std::vector<LadderStepData>& steps, GrantedRewardList& list);

} // namespace LadderAnalyticsHandler
} // namespace pitfold
