/*
 * Declares the manager that grants, consumes and tracks rewards, with one handler looked up for
 * each reward type. Callers use it through `IGameResourcesManager`, and the container handler
 * comes back in through the same interface, so `GrantRewards` can be entered again while an outer
 * grant is still running.
 */
#pragma once

#include "game/save/resources/IGameResourcesManager.h"

namespace pitfold {

// A forward declaration is enough here, because the map and the signatures hold only pointers to
// it.
class IReward;

/// Hands each reward to the handler of its type, and asks for a save after every grant.
class GameResourcesManager : public IGameResourcesManager {
public:
    GameResourcesManager();

    void GrantRewards(RewardType rewardType, int quantity, const std::string& source, ResourceFlowReason reason,
                      const EventId& eventId, bool trackAnalytics) override;
    void GrantRewards(const RewardSettings& reward, const std::string& source, ResourceFlowReason reason,
                      const EventId& eventId, bool trackAnalytics) override;
    void ConsumeGameResource(RewardType rewardType, int consumeAmount, const std::string& source,
                             ResourceFlowReason reason, const EventId& eventId, bool trackAnalytics) override;
    void GiveBoosterReward(const std::string& id, int count, const std::string& source,
                           const EventId& eventId) override;
    void ConsumeBoosterReward(const std::string& id, int amount, const std::string& source,
                              const EventId& eventId) override;
    void TrackSourceResource(RewardType rewardType, int earnAmount, const std::string& source,
                             ResourceFlowReason reason, const EventId& eventId) override;
    void TrackSinkResource(RewardType rewardType, int consumeAmount, const std::string& source,
                           ResourceFlowReason reason, const EventId& eventId) override;
    void TrackResourceWithCustomFinalAmount(ResourceFlowType resourceFlowType, RewardType rewardType, int flowAmount,
                                            float finalAmount, const std::string& itemType,
                                            ResourceFlowReason resourceFlowReason, const EventId& eventId) override;
    void TrackEndOfLevelResourcesEvents() override;
    void ClampMaxLives() override;

private:
    void RegisterRewardHandler(const std::shared_ptr<IReward>& handler);
    // The pointer is borrowed: `rewardHandlerMap` keeps the ownership, so it stays good only as
    // long as the entry does.
    IReward* GetRewardHandler(RewardType type) const;
    void TrackTivvysBagEvents();
    void TrackBoosterUnlockEvents();

    // Shared pointers let one handler stand under several keys, as a handler whose `Types()` names
    // six booster types needs.
    std::map<RewardType, std::shared_ptr<IReward>> rewardHandlerMap;
};

} // namespace pitfold
