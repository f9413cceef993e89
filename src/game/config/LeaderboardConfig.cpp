/*
 * Holds the reward table of a leaderboard and looks a place up in it. The lookup hands out a
 * pointer into the table, not a copy.
 */
#include "game/config/LeaderboardConfig.h"
#include "game/config/Rewards.h"

namespace pitfold {

LeaderboardRankConfig::LeaderboardRankConfig() = default;
LeaderboardRankConfig::LeaderboardRankConfig(int rank, std::vector<RewardSettings> rewards)
    : Rank(rank), Rewards(std::move(rewards)) {}
LeaderboardRankConfig::LeaderboardRankConfig(const LeaderboardRankConfig& other) = default;
LeaderboardRankConfig::LeaderboardRankConfig(LeaderboardRankConfig&& other) noexcept = default;
LeaderboardRankConfig& LeaderboardRankConfig::operator=(const LeaderboardRankConfig& other) = default;
LeaderboardRankConfig& LeaderboardRankConfig::operator=(LeaderboardRankConfig&& other) noexcept = default;
LeaderboardRankConfig::~LeaderboardRankConfig() = default;

void LeaderboardRankConfig::Describe(Fields& fields) {
    fields("Rank", Rank);
    fields("Rewards", Rewards);
}

void LeaderboardConfig::Describe(Fields& fields) {
    // The key differs from the member's name: the table is described as "LeaderboardRewards".
    fields("LeaderboardRewards", Config);
}

const std::vector<RewardSettings>* LeaderboardConfig::GetRewardsForRank(int rank) const {
    // The range is checked before the cast, which would turn -1 into a huge index. With three
    // entries, 2 finds the last and 3 gives null.
    return rank >= 0 && rank < std::ssize(Config) ? &Config[size_t(rank)].Rewards : nullptr;
}

} // namespace pitfold
