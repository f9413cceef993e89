#pragma once

#include <memory>

#include "game/config/RewardsForward.h"

namespace pitfold {

/// One reward kept apart from the record that holds it, so that the record's header needs no more than the reward's
/// name. It reads, writes, copies and compares as the reward itself, and always holds one: a new one holds the reward
/// that `RewardSettings{}` makes. Its type and quantity read without more; looking further into it takes Rewards.h.
class HeldReward {
public:
    HeldReward();
    HeldReward(const RewardSettings& reward);
    HeldReward(RewardSettings&& reward);
    HeldReward(const HeldReward& other);
    HeldReward& operator=(const HeldReward& other);
    HeldReward& operator=(const RewardSettings& reward);
    HeldReward& operator=(RewardSettings&& reward);
    ~HeldReward();

    RewardSettings& operator*() { return *_reward; }
    const RewardSettings& operator*() const { return *_reward; }
    RewardSettings* operator->() { return _reward.get(); }
    const RewardSettings* operator->() const { return _reward.get(); }
    operator RewardSettings&() { return *_reward; }
    operator const RewardSettings&() const { return *_reward; }

    RewardType Type() const;
    int Quantity() const;

    bool operator==(const HeldReward& other) const;
    bool operator==(const RewardSettings& other) const;

private:
    std::unique_ptr<RewardSettings> _reward;
};
PITFOLD_DECLARE_VALUE(HeldReward);

/// A reward's type and quantity, for a file that reads no more of it.
RewardType RewardTypeOf(const RewardSettings& reward);
int RewardQuantityOf(const RewardSettings& reward);

} // namespace pitfold
