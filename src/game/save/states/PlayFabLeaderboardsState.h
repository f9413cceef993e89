#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

struct CachedLeaderboardEntry {
    std::string Id;
    int Score = 0;

    void Describe(Fields& fields);
};

/// The last page seen of each leaderboard.
class PlayFabLeaderboardsState : public IGameState {
public:
    void Describe(Fields& fields) override;

    /// How many weekly boards this device has made.
    int PooledLeaderboard = 0;
    OrderedMap<std::string, std::vector<CachedLeaderboardEntry>> CachedLeaderboards;
};

} // namespace pitfold
