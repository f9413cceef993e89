#pragma once

#include "game/config/RewardsForward.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

/// The one place where the player is given things and charged for them. `source` tells analytics where from.
class IGameResourcesManager {
public:
    static inline std::shared_ptr<IGameResourcesManager> Instance;
    /// The source of a life that the lives timer gives back.
    static constexpr const char* LivesTimerSource = "timer";

    virtual ~IGameResourcesManager() = default;

    virtual void GrantRewards(RewardType rewardType, int quantity, const std::string& source,
                              ResourceFlowReason reason = ResourceFlowReason::Other, const EventId& eventId = {},
                              bool trackAnalytics = true) = 0;
    virtual void GrantRewards(const RewardSettings& reward, const std::string& source,
                              ResourceFlowReason reason = ResourceFlowReason::Other, const EventId& eventId = {},
                              bool trackAnalytics = true) = 0;
    /// Does not check that the player has enough.
    virtual void ConsumeGameResource(RewardType rewardType, int consumeAmount, const std::string& source,
                                     ResourceFlowReason reason = ResourceFlowReason::Other, const EventId& eventId = {},
                                     bool trackAnalytics = true) = 0;
    virtual void GiveBoosterReward(const std::string& id, int count, const std::string& source,
                                   const EventId& eventId = {}) = 0;
    virtual void ConsumeBoosterReward(const std::string& id, int amount, const std::string& source,
                                      const EventId& eventId = {}) = 0;

    /// These only report; nothing changes.
    virtual void TrackSourceResource(RewardType rewardType, int earnAmount, const std::string& source,
                                     ResourceFlowReason reason = ResourceFlowReason::Other,
                                     const EventId& eventId = {}) = 0;
    virtual void TrackSinkResource(RewardType rewardType, int consumeAmount, const std::string& source,
                                   ResourceFlowReason reason = ResourceFlowReason::Other,
                                   const EventId& eventId = {}) = 0;
    virtual void TrackResourceWithCustomFinalAmount(ResourceFlowType resourceFlowType, RewardType rewardType,
                                                    int flowAmount, float finalAmount, const std::string& itemType,
                                                    ResourceFlowReason resourceFlowReason = ResourceFlowReason::Other,
                                                    const EventId& eventId = {}) = 0;
    virtual void TrackEndOfLevelResourcesEvents() = 0;

    /// Takes away the lives above the maximum.
    virtual void ClampMaxLives() = 0;
};

} // namespace pitfold
