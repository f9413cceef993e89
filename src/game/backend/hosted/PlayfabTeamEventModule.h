#pragma once

#include "core/data/Fields.h"
#include "core/data/OrderedMap.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

/// One of the team's checkpoints: the team total that reaches it, and what it gives.
struct VariationData {
    int Checkpoint = 0;
    std::vector<RewardSettings> rewards;

    void Describe(Fields& fields);
};

/// The team's checkpoints in one event, the lowest first.
struct TeamEventDifficultyVariation {
    std::vector<VariationData> variationData;

    void Describe(Fields& fields);
};

/// A team's event: its window in ticks and the points of each member, of those still in the team and of those who
/// left it.
struct TeamEventData {
    int64_t StartTimestamp = 0;
    int64_t EndTimestamp = 0;
    std::optional<int> Difficulty;
    OrderedMap<std::string, int> ActiveContributionsMap;
    OrderedMap<std::string, int> InactiveContributionsMap;

    void Describe(Fields& fields);
    /// Both maps together.
    int GetTotalScore() const;
};

struct GetTeamEventDataResult {
    std::shared_ptr<TeamEventData> CurrentTeamEventData;
    /// Ticks; -1 when unknown.
    int64_t NextEventTimestamp = -1;
    std::shared_ptr<TeamEventDifficultyVariation> Rewards;

    void Describe(Fields& fields);
};

struct GetTeamEventWindowResult {
    int64_t Start = 0;
    int64_t End = 0;

    void Describe(Fields& fields);
};

/// What the module hands the running team event, which is found among the feature manager's features.
class ITeamEventReceiver {
public:
    virtual ~ITeamEventReceiver() = default;

    virtual const std::shared_ptr<TeamEventData>& CurrentTeamEventData() const = 0;
    virtual void SetCurrentTeamEventData(std::shared_ptr<TeamEventData> data) = 0;
    virtual void OnTeamResultsReceivedFromServer(std::shared_ptr<TeamEventData> eventData,
                                                 std::shared_ptr<TeamEventDifficultyVariation> difficultyVariation,
                                                 int64_t nextTeamEventTimestamp) = 0;
    virtual void TeamEventWindowReceived(std::shared_ptr<GetTeamEventWindowResult> window) = 0;
    virtual void CheckIfTeamRewardsAvailable() = 0;
};

/// The team event's three cloud functions. It decides nothing: it builds their arguments, reads their answers and
/// hands them to the team event, and restores the event's saved state from the older player-data road.
class PlayfabTeamEventModule {
public:
    static constexpr const char* TeamEventUserDataKey = "TeamEventsState";

    /// Asks for the team's event, and for how the one that started at `joinedEventStart` ended when the player has
    /// joined one.
    void GetTeamEventData(std::optional<int64_t> joinedEventStart);
    /// Sends the points of the last level for the event that the team event holds; nothing without one.
    void UpdateTeamEventData(int scoreToAdd);
    void GetTeamEventWindow();

    /// The answer to the last "GetTeamEventData", with the event of later updates; null until one came.
    std::shared_ptr<GetTeamEventDataResult> TeamEventDataResult;

    // Each answer, as it arrives. Public for the tests, which feed them texts of their own.
    void OnTeamEventData(const Json& result);
    void OnTeamEventUpdated(const Json& result);
    void OnTeamEventWindow(const Json& result);
};

} // namespace pitfold
