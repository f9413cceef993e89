#pragma once

#include "core/async/Task.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

/// How much of a reward there is, as the player reads it: "150" coins, "x3" boosters, or a time ("15 min", "2h").
namespace RewardQuantityTextHelper {

std::string GetRewardQuantityText(const RewardSettings& reward);
Task<std::string> GetRewardQuantityTextAsync(const RewardSettings& reward);
/// The same text, for a tooltip.
std::string GetTooltipRewardQuantityText(const RewardSettings& reward);

} // namespace RewardQuantityTextHelper

} // namespace pitfold
