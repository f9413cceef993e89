#pragma once

#include "game/backend/hosted/records/LeaderboardData.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// The last page seen of each leaderboard.
class PlayFabLeaderboardsState : public IGameState {
public:
    void Describe(Fields& fields) override;

    /// How many weekly boards this device has made.
    int PooledLeaderboard = 0;
    OrderedMap<std::string, std::vector<LeaderboardData>> CachedLeaderboards;
};

} // namespace pitfold
