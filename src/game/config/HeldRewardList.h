#pragma once

#include <memory>
#include <vector>

#include "game/config/RewardsForward.h"

namespace pitfold {

/// A list of rewards kept apart from the record, so that a file that only passes, keeps or counts the list needs no
/// more than the reward's name. It reads, writes, copies and compares as the list itself, and hands the list on to
/// whatever takes a `const std::vector<RewardSettings>&`; looking at a reward in it takes Rewards.h.
class HeldRewardList {
public:
    HeldRewardList();
    HeldRewardList(const std::vector<RewardSettings>& rewards);
    HeldRewardList(std::vector<RewardSettings>&& rewards);
    HeldRewardList(const HeldRewardList& other);
    /// Leaves `other` empty.
    HeldRewardList(HeldRewardList&& other);
    HeldRewardList& operator=(const HeldRewardList& other);
    HeldRewardList& operator=(HeldRewardList&& other);
    ~HeldRewardList();

    std::vector<RewardSettings>& operator*() { return *_rewards; }
    const std::vector<RewardSettings>& operator*() const { return *_rewards; }
    std::vector<RewardSettings>* operator->() { return _rewards.get(); }
    const std::vector<RewardSettings>* operator->() const { return _rewards.get(); }
    operator const std::vector<RewardSettings>&() const { return *_rewards; }

    int Count() const;
    bool Empty() const;

    bool operator==(const HeldRewardList& other) const;

private:
    std::unique_ptr<std::vector<RewardSettings>> _rewards;
};
PITFOLD_DECLARE_VALUE(HeldRewardList);

/// How many rewards a list holds, for a file that reads no more of it.
int RewardCountOf(const std::vector<RewardSettings>& rewards);

/// A reward's type and quantity: all that a log, an analytics entry or a chest's contents read of it.
struct RewardAmount {
    RewardType Type{};
    int Quantity = 0;

    bool operator==(const RewardAmount&) const = default;
};

/// Each reward's type and quantity, in the list's order, for a file that reads no more of them.
std::vector<RewardAmount> RewardAmountsOf(const std::vector<RewardSettings>& rewards);

} // namespace pitfold
