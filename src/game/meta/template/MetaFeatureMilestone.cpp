#include "game/meta/template/MetaFeatureMilestone.h"

#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"

namespace pitfold {

void MetaFeatureMilestone::Describe(Fields& fields) {
    fields("step", Step);
    fields("xp_required", PointsRequired);
    fields("rewards", Rewards);
}

std::vector<MetaFeatureMilestone> MetaFeatureMilestone::ReadFor(FeatureId featureId) {
    return Require(ABTestManager::Instance, "the tunables")->FeatureMilestones<MetaFeatureMilestone>(featureId);
}

} // namespace pitfold
