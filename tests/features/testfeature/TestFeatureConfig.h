#pragma once

#include "game/meta/template/MetaFeatureConfig.h"
#include "game/meta/template/MetaFeatureMilestone.h"

namespace pitfold {

/// The template's tunables and the feature's ladder of stars. Without a ladder in the remote values, one step: three
/// stars for 50 coins.
class TestFeatureConfig final : public MetaFeatureConfig {
public:
    void Init(pitfold::FeatureId featureId) override;

    std::vector<MetaFeatureMilestone> Milestones;
};

} // namespace pitfold
