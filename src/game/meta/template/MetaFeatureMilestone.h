#pragma once

#include "game/config/RewardsForward.h"
#include "game/config/tunables/FeatureId.h"

namespace pitfold {

/// One step of a feature's ladder. A feature that has one reads it from its "<FEATURE>_PROGRESSION_STEPS" remote value:
/// `[{"step": 1, "xp_required": 3, "rewards": [{"Type": 8, "Quantity": 50}]}]`.
struct MetaFeatureMilestone {
    MetaFeatureMilestone();
    MetaFeatureMilestone(int step, int pointsRequired, std::vector<RewardSettings> rewards);
    MetaFeatureMilestone(const MetaFeatureMilestone& other);
    MetaFeatureMilestone(MetaFeatureMilestone&& other) noexcept;
    MetaFeatureMilestone& operator=(const MetaFeatureMilestone& other);
    MetaFeatureMilestone& operator=(MetaFeatureMilestone&& other) noexcept;
    ~MetaFeatureMilestone();

    int Step = 0;
    /// Points that the step asks for.
    int PointsRequired = 0;
    std::vector<RewardSettings> Rewards;

    void Describe(Fields& fields);
    bool operator==(const MetaFeatureMilestone& other) const;

    /// The feature's ladder; empty when the value is empty, or does not parse, which is logged.
    static std::vector<MetaFeatureMilestone> ReadFor(FeatureId featureId);
};

} // namespace pitfold
