#pragma once

#include "core/async/Task.h"
#include "game/config/Rewards.h"

namespace pitfold {

/// How much of a reward there is, as the player reads it: "150" coins, "x3" boosters, or a time.
namespace RewardQuantityTextHelper {

std::string GetRewardQuantityText(const RewardSettings& reward);
Task<std::string> GetRewardQuantityTextAsync(const RewardSettings& reward);
/// Times are always as short as "45m" or "1h".
std::string GetTooltipRewardQuantityText(const RewardSettings& reward);

} // namespace RewardQuantityTextHelper

} // namespace pitfold
