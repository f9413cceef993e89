#pragma once

#include "features/testfeature/TestFeatureState.h"
#include "game/meta/template/MetaFeatureModel.h"

namespace pitfold {

/// Wins a cycle at `StarsToWin` stars; the main screen opens on every home visit of a cycle that runs.
class TestFeatureModel final : public MetaFeatureModel {
public:
    static constexpr int StarsToWin = 3;

    TestFeatureModel(std::shared_ptr<MetaFeatureConfig> config, std::shared_ptr<TestFeatureState> state);

    TriggerSource AutoPopupTriggerSource() const override { return TriggerSource::TeamGardening; }
    std::pair<float, float> GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const override;
    void CacheLastSeenValues(const IMetaFeatureViewModel& viewModel) override;
    bool ShouldShowRewardScreen() const override { return HasPendingRewards(); }
    int GetCollectedSpecialItems() const override { return TestState().Flowers; }

    TestFeatureState& TestState() const { return static_cast<TestFeatureState&>(*State); }

protected:
    void OnResetState(bool fullReset) override;
};

} // namespace pitfold
