/*
 * Reads the template's own values first, then the ladder, and leaves at least one step in it,
 * which the model's StarsToWin relies on.
 */
#include "features/testfeature/TestFeatureConfig.h"

#include "game/config/Rewards.h"

namespace pitfold {

void TestFeatureConfig::Init(pitfold::FeatureId featureId) {
    MetaFeatureConfig::Init(featureId);
    Milestones = MetaFeatureMilestone::ReadFor(featureId);
    if (Milestones.empty()) Milestones = {{1, 3, {{RewardType::Coin, 50}}}};
}

} // namespace pitfold
