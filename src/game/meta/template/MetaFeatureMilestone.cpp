/*
 * Reads a feature's ladder of steps from the remote values, with Describe as the mapping between
 * the JSON keys and the fields.
 */
#include "game/meta/template/MetaFeatureMilestone.h"

#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureTunables.h"

namespace pitfold {

// The special members are defined here because the header only includes the forward header for
// rewards, while copying or destroying the vector needs the complete RewardSettings.
MetaFeatureMilestone::MetaFeatureMilestone() = default;
MetaFeatureMilestone::MetaFeatureMilestone(int step, int pointsRequired, std::vector<RewardSettings> rewards)
    : Step(step), PointsRequired(pointsRequired), Rewards(std::move(rewards)) {}
MetaFeatureMilestone::MetaFeatureMilestone(const MetaFeatureMilestone& other) = default;
MetaFeatureMilestone::MetaFeatureMilestone(MetaFeatureMilestone&& other) noexcept = default;
MetaFeatureMilestone& MetaFeatureMilestone::operator=(const MetaFeatureMilestone& other) = default;
MetaFeatureMilestone& MetaFeatureMilestone::operator=(MetaFeatureMilestone&& other) noexcept = default;
MetaFeatureMilestone::~MetaFeatureMilestone() = default;
bool MetaFeatureMilestone::operator==(const MetaFeatureMilestone& other) const = default;

void MetaFeatureMilestone::Describe(Fields& fields) {
    // The keys are the remote format, so renaming a field must not change them: "xp_required": 3
    // ends up as PointsRequired 3.
    fields("step", Step);
    fields("xp_required", PointsRequired);
    fields("rewards", Rewards);
}

std::vector<MetaFeatureMilestone> MetaFeatureMilestone::ReadFor(FeatureId featureId) {
    return MetaFeatureTunables::FeatureMilestones<MetaFeatureMilestone>(
        *Require(MetaFeatureServices::Tunables(), "the tunables"), featureId);
}

} // namespace pitfold
