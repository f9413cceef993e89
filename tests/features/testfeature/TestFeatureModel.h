#pragma once

#include "features/testfeature/TestFeatureConfig.h"
#include "features/testfeature/TestFeatureState.h"
#include "game/meta/template/MetaFeatureModel.h"

namespace pitfold {

/// Climbs the ladder of its configuration one star at a time, and wins a cycle at its last step; the main screen opens
/// on every home visit of a cycle that runs.
class TestFeatureModel final : public MetaFeatureModel {
public:
    TestFeatureModel(std::shared_ptr<TestFeatureConfig> config, std::shared_ptr<TestFeatureState> state);

    const std::vector<MetaFeatureMilestone>& Milestones() const {
        return static_cast<const TestFeatureConfig&>(*Config).Milestones;
    }
    int StarsToWin() const { return Milestones().back().PointsRequired; }

    std::pair<float, float> GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const override;
    void CacheLastSeenValues(const IMetaFeatureViewModel& viewModel) override;
    bool ShouldShowRewardScreen() const override { return HasPendingRewards(); }
    int GetCollectedSpecialItems() const override { return TestState().FlowersDuringLevel; }

    TestFeatureState& TestState() const { return static_cast<TestFeatureState&>(*State); }

protected:
    void OnResetState(bool fullReset) override;
};

} // namespace pitfold
