/*
 * Defines the reward record, which nests through a list of its own kind.
 */
#pragma once

#include "core/data/Fields.h"
#include "game/config/RewardType.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

/// One reward, or a chest of them.
struct RewardSettings {
    RewardType Type = RewardType::UnlimitedLives;
    int Quantity = 0;
    // Qualified because the member has the same name as its type.
    pitfold::ContainerStyle ContainerStyle = ContainerStyle::None;
    std::vector<RewardSettings> ContainedRewards;

    bool IsTimedReward() const { return pitfold::IsTimedReward(Type); }

    void Describe(Fields& fields);
    // Compares contained rewards too, in order: the same contents in another order are unequal.
    bool operator==(const RewardSettings&) const = default;
};

} // namespace pitfold
