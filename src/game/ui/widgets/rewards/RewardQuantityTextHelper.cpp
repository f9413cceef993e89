/*
 * Turns a reward into its amount text. The public functions share one formatter and differ in the
 * hour and minute patterns that they hand it.
 */
#include "game/ui/widgets/rewards/RewardQuantityTextHelper.h"

#include "game/config/localization/LocalizedStringsDatabase.h"

namespace pitfold {
namespace {

// The quantity of a timed reward is in minutes. 45 stays in minutes, 60 becomes 1 hour, and 90
// also reads 1 hour because the division drops the rest.
std::string QuantityText(const RewardSettings& reward, const LocalizedString& hours, const LocalizedString& minutes) {
    constexpr int MinutesPerHour = 60;
    if (reward.Type == RewardType::Coin) return std::to_string(reward.Quantity);
    if (!reward.IsTimedReward()) return fmt::format("x{}", reward.Quantity);
    return reward.Quantity >= MinutesPerHour ? hours.Format(reward.Quantity / MinutesPerHour)
                                             : minutes.Format(reward.Quantity);
}

} // namespace

std::string RewardQuantityTextHelper::GetRewardQuantityText(const RewardSettings& reward) {
    return QuantityText(reward, LocalizedStringsDatabase::BonusTimeHours, LocalizedStringsDatabase::DateMinutes);
}

// Computed at once; the task is already complete when returned.
Task<std::string> RewardQuantityTextHelper::GetRewardQuantityTextAsync(const RewardSettings& reward) {
    return Task<std::string>::Completed(GetRewardQuantityText(reward));
}

std::string RewardQuantityTextHelper::GetTooltipRewardQuantityText(const RewardSettings& reward) {
    return QuantityText(reward, {"{0}h"}, {"{0}m"});
}

} // namespace pitfold
