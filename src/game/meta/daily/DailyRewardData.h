#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/Rewards.h"

namespace pitfold {

class Sprite;

/// What one day of the cycle gives, and how it is paid.
class DailyRewardData {
public:
    virtual ~DailyRewardData() = default;

    virtual AssetRef<Sprite> GetIcon() const;
    /// Pays the day. `amount` and `source` are the manager's, and these days ignore them.
    virtual void OnClaimed(int amount, const void* source) = 0;
    /// Everything the day gives, in order.
    virtual std::vector<RewardSettings> Rewards() const = 0;
    /// Whether its day shows the several-rewards view.
    virtual bool IsChest() const { return false; }

    AssetRef<Sprite> icon;
};

/// A day that gives one reward.
class DailyRewardsClaimReward final : public DailyRewardData {
public:
    explicit DailyRewardsClaimReward(RewardSettings reward) : rewardSettings(std::move(reward)) {}

    AssetRef<Sprite> GetIcon() const override;
    void OnClaimed(int amount, const void* source) override;
    std::vector<RewardSettings> Rewards() const override { return {rewardSettings}; }
    const RewardSettings& GetRewardSettings() const { return rewardSettings; }

    RewardSettings rewardSettings;
};

/// A day that gives several rewards, shown as a chest.
class DailyRewards_ChestData final : public DailyRewardData {
public:
    explicit DailyRewards_ChestData(std::vector<RewardSettings> rewards) : rewardSettings(std::move(rewards)) {}

    void OnClaimed(int amount, const void* source) override;
    std::vector<RewardSettings> Rewards() const override { return rewardSettings; }
    bool IsChest() const override { return true; }

    std::vector<RewardSettings> rewardSettings;
};

} // namespace pitfold
