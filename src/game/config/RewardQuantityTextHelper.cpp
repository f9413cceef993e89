/*
 * Turns a reward's type and quantity into a short text: a bare number for coins, a count with an
 * "x", or a localized time. The asynchronous and tooltip forms both go through the first function,
 * so the three agree.
 */
#include "game/config/RewardQuantityTextHelper.h"

#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"

namespace pitfold {

std::string RewardQuantityTextHelper::GetRewardQuantityText(const RewardSettings& reward) {
    if (reward.Type == RewardType::Coin) return std::to_string(reward.Quantity);
    if (!reward.IsTimedReward()) return fmt::format("x{}", reward.Quantity);
    // The quantity is minutes; from an hour on it reads in whole hours.
    if (reward.Quantity > 59) return LocalizedStringsDatabase::BonusTimeHours.Format(reward.Quantity / 60);
    // 59 still reads as minutes; 60 and 119 both give 1 hour, as the integer division drops the
    // rest.
    return LocalizedStringsDatabase::DateMinutes.Format(reward.Quantity);
}

Task<std::string> RewardQuantityTextHelper::GetRewardQuantityTextAsync(const RewardSettings& reward) {
    return Task<std::string>::Completed(GetRewardQuantityText(reward));
}

std::string RewardQuantityTextHelper::GetTooltipRewardQuantityText(const RewardSettings& reward) {
    return GetRewardQuantityText(reward);
}

} // namespace pitfold
