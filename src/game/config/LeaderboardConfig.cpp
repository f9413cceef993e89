#include "game/config/LeaderboardConfig.h"
#include "game/config/Rewards.h"

namespace pitfold {

void LeaderboardRankConfig::Describe(Fields& fields) {
    fields("Rank", Rank);
    fields("Rewards", Rewards);
}

void LeaderboardConfig::Describe(Fields& fields) {
    fields("LeaderboardRewards", Config);
}

const std::vector<RewardSettings>* LeaderboardConfig::GetRewardsForRank(int rank) const {
    return rank >= 0 && rank < std::ssize(Config) ? &Config[size_t(rank)].Rewards : nullptr;
}

} // namespace pitfold
