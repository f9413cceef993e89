/*
 * Builds the report of a closed menu, together with the entries for the rewards granted in it.
 * Extended entries sort reward amounts into a few totals as they are constructed, and write those
 * totals beside the basic step, product and claim keys. `ToDictionaries` turns a whole list of
 * entries into an array, which the end report of a live event uses as well.
 */
#include "game/telemetry/liveops/MenuClosedAnalyticsData.h"

#include "core/text/NumberFormat.h"
#include "game/config/HeldRewardList.h"
#include "game/config/RewardType.h"

namespace pitfold {

Json MenuClosedAnalyticsGrantedReward::ToDictionary() const {
    return Json::Object(
        {{"step", Step}, {"product_id", BaseLiveOpsAnalytics::TextOrNull(ProductID)}, {"claimed", Claimed}});
}

MenuClosedAnalyticsExtendedGrantedReward::MenuClosedAnalyticsExtendedGrantedReward(
    const std::vector<RewardSettings>& rewards) {
    for (const RewardAmount& reward : RewardAmountsOf(rewards))
        Count(reward.Type, reward.Quantity);
}

MenuClosedAnalyticsExtendedGrantedReward::MenuClosedAnalyticsExtendedGrantedReward(RewardType type, int quantity) {
    Count(type, quantity);
}

void MenuClosedAnalyticsExtendedGrantedReward::Count(RewardType type, int quantity) {
    using enum RewardType;
    // Negative quantities count as 0. Converted straight to unsigned, -1 would become 4294967295
    // with a 32-bit int and swamp the total.
    const auto amount = unsigned(std::max(quantity, 0));
    // Several types share one total: two magnets and one compass give a `BoosterGranted` of 3.
    // Types without a case, such as `Star`, change no total.
    switch (type) {
    case UnlimitedLives: TimeLimitedHeartsGranted += amount; break;
    case UnlimitedBonus:
    case UnlimitedBonusChrono:
    case UnlimitedBonusLightning: TimeLimitedBoostersGranted += amount; break;
    case Bonus_Compass:
    case Bonus_Enlarge:
    case Bonus_Magnet:
    case Bonus_TimeFreeze:
    case Bonus_Chrono:
    case Bonus_Lightning: BoosterGranted += amount; break;
    case Coin: CoinsGranted += amount; break;
    case FreeLife:
    case LifeRefill: HeartsGranted += amount; break;
    default: break;
    }
}

Json MenuClosedAnalyticsExtendedGrantedReward::ToDictionary() const {
    Json entry = Json::Object({
        {"price", BaseLiveOpsAnalytics::TextOrNull(Price)},
        {"coins_granted", CoinsGranted},
        {"booster_granted", BoosterGranted},
        {"time_limited_boosters_granted", TimeLimitedBoostersGranted},
        {"hearts_granted", HeartsGranted},
        {"time_limited_hearts_granted", TimeLimitedHeartsGranted},
    });
    // The base class is named explicitly because a plain `ToDictionary()` here would call this
    // method again without end.
    entry.Merge(MenuClosedAnalyticsGrantedReward::ToDictionary());
    return entry;
}

// An empty list gives an empty array.
Json ToDictionaries(const GrantedRewardList& rewards) {
    Json entries = Json::Array();
    for (const auto& reward : rewards)
        entries.Add(Require(reward, "a granted reward")->ToDictionary());
    return entries;
}

Json MenuClosedAnalyticsData::ToDictionary() const {
    return Json::Object({
        {"menu_name", TextOrNull(MenuName)},
        {"time_spent", NumberFormat::Format(TimeSpent, "0.00")},
        {"milestone_reached", MilestoneReached},
        {"granted_rewards", ToDictionaries(GrantedRewards)},
        {"claimed_rewards", ClaimedRewards},
    });
}

} // namespace pitfold
