#pragma once

#include "game/config/RewardType.h"
#include "game/config/RewardsForward.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

/// Reports everything that the player gains or spends as a resource-flow event.
class ResourcesFlowAnalyticsHandler final : public IAnalyticsHandler {
public:
    /// What an unlimited booster counts as.
    static constexpr int ArbitraryLargeAmountForUnlimitedBonusSourceEvents = 10000;

    /// The final amount is what the player holds now.
    void TrackSourceEvent(const RewardSettings& reward, const std::string& itemType, ResourceFlowReason reason,
                          const EventId& eventId = {}) const;
    void TrackSinkEvent(const RewardSettings& reward, const std::string& itemType, ResourceFlowReason reason,
                        const EventId& eventId = {}) const;
    void TrackResourceEventWithCustomFinalAmount(ResourceFlowType flowType, RewardType rewardType, int flowAmount,
                                                 float finalAmount, const std::string& itemType,
                                                 ResourceFlowReason reason, const EventId& eventId = {}) const;

    /// Counts what was taken from the mascot's bag, which holds chrono and lightning boosters.
    void AddTivvysBagUsage(RewardType rewardType);
    void TrackTivvysBagUsage() const;
    void ResetTivvysBagUsage();

private:
    OrderedMap<RewardType, int> _bagUsage{{RewardType::Bonus_Chrono, 0}, {RewardType::Bonus_Lightning, 0}};
};

} // namespace pitfold
