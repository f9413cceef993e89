#pragma once

#include "game/config/RewardsForward.h"

namespace pitfold {

/// Its members are defined beside the reward record, so that holding one needs only the record's name.
struct LeaderboardRankConfig {
    LeaderboardRankConfig();
    LeaderboardRankConfig(int rank, std::vector<RewardSettings> rewards);
    LeaderboardRankConfig(const LeaderboardRankConfig& other);
    LeaderboardRankConfig(LeaderboardRankConfig&& other) noexcept;
    LeaderboardRankConfig& operator=(const LeaderboardRankConfig& other);
    LeaderboardRankConfig& operator=(LeaderboardRankConfig&& other) noexcept;
    ~LeaderboardRankConfig();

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
