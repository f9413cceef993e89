#include "game/config/RewardsForward.h"
#pragma once

namespace pitfold {

struct LevelData;

namespace RewardUtils {

/// One entry for each type, in the order of first appearance, holding the sum of its quantities.
std::vector<RewardSettings> CombineRewards(const std::vector<RewardSettings>& rewards);
int GetCoinRewardByLevelType(const LevelData& levelDefinition);

} // namespace RewardUtils

} // namespace pitfold
