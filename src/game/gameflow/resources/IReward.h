#pragma once

#include "game/config/RewardsForward.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

/// What analytics is told about where a grant or a use comes from.
struct ResourceFlow {
    std::string Source;
    ResourceFlowReason Reason = ResourceFlowReason::Other;
    pitfold::EventId EventId;
    bool TrackAnalytics = true;

    /// These read the player's new total, so they come after the change.
    void TrackSource(const RewardSettings& reward) const;
    void TrackSink(const RewardSettings& reward) const;
};

/// Knows what some types of reward do to the saved states.
class IReward {
public:
    virtual ~IReward() = default;
    virtual std::vector<RewardType> Types() const = 0;
};

class IGrantableReward : public virtual IReward {
public:
    virtual void Grant(const RewardSettings& reward, const ResourceFlow& flow) = 0;
};

class IConsumableReward : public virtual IReward {
public:
    virtual void Consume(const RewardSettings& reward, const ResourceFlow& flow) = 0;
};

/// One handler for each type that has an effect.
std::vector<std::shared_ptr<IReward>> CreateRewardHandlers();

} // namespace pitfold
