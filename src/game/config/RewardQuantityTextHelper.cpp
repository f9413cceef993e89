#include "game/config/RewardQuantityTextHelper.h"

#include "game/config/Rewards.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

std::string RewardQuantityTextHelper::GetRewardQuantityText(const RewardSettings& reward) {
    if (reward.Type == RewardType::Coin) return std::to_string(reward.Quantity);
    if (!reward.IsTimedReward()) return fmt::format("x{}", reward.Quantity);
    // From an hour on, in whole hours.
    return TimeSpanUtils::ToRewardMinutesString(reward.Quantity, 59);
}

Task<std::string> RewardQuantityTextHelper::GetRewardQuantityTextAsync(const RewardSettings& reward) {
    return Task<std::string>::Completed(GetRewardQuantityText(reward));
}

std::string RewardQuantityTextHelper::GetTooltipRewardQuantityText(const RewardSettings& reward) {
    return GetRewardQuantityText(reward);
}

} // namespace pitfold
