#include "game/config/RewardsForward.h"
#pragma once

namespace pitfold {

struct LeaderboardRankConfig {
    int Rank = 0;
    std::vector<RewardSettings> Rewards;

    void Describe(Fields& fields);
};

/// What each place on a leaderboard wins.
struct LeaderboardConfig {
    std::vector<LeaderboardRankConfig> Config;

    /// By position in the table, from 0, whatever the entries' own ranks say. Null past its ends.
    const std::vector<RewardSettings>* GetRewardsForRank(int rank) const;

    void Describe(Fields& fields);
};

} // namespace pitfold
