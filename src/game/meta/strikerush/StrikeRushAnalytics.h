#pragma once

#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"

namespace pitfold {

struct KeptEntry;
class StrikeRushBotService;
class StrikeRushModel;
class StrikeRushState;
class StrikeRushViewModel;

/// The live-ops reports of one event, and the time spent on its main screen.
class StrikeRushAnalyticsHandler final : public Object {
public:
    static constexpr const char* EventName = "Strike Rush";

    /// `botService` may be null: bot values then fall back to zeros.
    StrikeRushAnalyticsHandler(std::shared_ptr<StrikeRushModel> model,
                               std::shared_ptr<StrikeRushBotService> botService);

    /// "Strike Rush_26-03-06_attempt_1": one id for the whole event.
    static std::string GetEventId(const StrikeRushModel& model);
    static void SendInvitationAnalytics(const StrikeRushModel& model, bool accepted);
    /// The start record of the rush that the player has just joined, for the caller to keep with the join.
    static Json EventStartRecord(const StrikeRushModel& model, const StrikeRushState& state);
    /// The progress record of the level just played; null once the event is over.
    static Json EventProgressRecord(const StrikeRushModel& model, const StrikeRushBotService* botService);
    /// Sends a record that `EventProgressRecord` made; nothing for a null one.
    static void SendEventProgress(const Json& record);
    /// The 1st to 5th and the 10th opponent's scores, the player left out.
    static std::vector<int> GetBotsPoints(const StrikeRushBotService* botService);
    /// From 1; 0 off the board.
    static int GetLeaderboardPlace(const StrikeRushModel& model, const StrikeRushBotService* botService);
    /// Completed or claimed checkpoints over all, to two places.
    static float SoloProgression(const StrikeRushModel& model);
    /// The block of the level-end record.
    static Json LevelEndBlock(const StrikeRushModel& model, const StrikeRushBotService* botService,
                              int soloRewardsClaimed);

    void OnStrikeRushScreenOpened();
    void OnStrikeRushScreenClosed();
    /// The end record, held back with `kept` while there is one, else sent at once.
    void OnTimeOut(KeptEntry* kept) const;
    /// The end record of the event as it stands, for the caller to keep with the mark of its end.
    Json EndRecord() const;

private:
    GrantedRewardList PopulateRewardsGranted() const;

    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<StrikeRushBotService> _botService;
    std::optional<PopupTimeTracker> _timeTracker;
};

} // namespace pitfold
