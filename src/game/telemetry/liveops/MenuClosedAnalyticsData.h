#pragma once

#include "game/telemetry/liveops/BaseLiveOpsAnalytics.h"

namespace pitfold {

struct RewardSettings;
enum class RewardType;

struct MenuClosedAnalyticsGrantedReward {
    virtual ~MenuClosedAnalyticsGrantedReward() = default;
    virtual Json ToDictionary() const;

    unsigned Step = 0;
    std::string ProductID;
    bool Claimed = false;
};

/// Also says how much of each kind was granted.
struct MenuClosedAnalyticsExtendedGrantedReward : MenuClosedAnalyticsGrantedReward {
    explicit MenuClosedAnalyticsExtendedGrantedReward(const std::vector<RewardSettings>& rewards);
    /// One reward, for a caller that knows no more of it than its type and quantity.
    MenuClosedAnalyticsExtendedGrantedReward(RewardType type, int quantity);
    Json ToDictionary() const override;

    std::string Price;
    unsigned CoinsGranted = 0;
    unsigned BoosterGranted = 0;
    unsigned TimeLimitedBoostersGranted = 0;
    unsigned HeartsGranted = 0;
    unsigned TimeLimitedHeartsGranted = 0;

private:
    void Count(RewardType type, int quantity);
};

using GrantedRewardList = std::vector<std::shared_ptr<MenuClosedAnalyticsGrantedReward>>;
Json ToDictionaries(const GrantedRewardList& rewards);

struct MenuClosedAnalyticsData : BaseLiveOpsAnalytics {
    std::string AnalyticEventName() const override { return "MenuClosed"; }
    Json ToDictionary() const override;

    std::string MenuName;
    /// In seconds.
    float TimeSpent = 0;
    unsigned MilestoneReached = 0;
    int ClaimedRewards = 0;
    GrantedRewardList GrantedRewards;
};

} // namespace pitfold
