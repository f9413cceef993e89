#pragma once

#include "features/testfeature/TestFeatureModel.h"
#include "game/meta/template/MetaFeatureLogicService.h"

namespace pitfold {

/// A won level that counts gives a star; each step of the ladder that the stars reach gives its rewards, and the last
/// wins the cycle.
class TestFeatureLogicService final : public MetaFeatureLogicService {
public:
    TestFeatureLogicService(std::shared_ptr<TestFeatureModel> model,
                            std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler);

protected:
    void OnLevelStarted(bool triggeredProgression) override;
    void OnLevelFailed(bool quit) override;
    void OnLevelCompleted(const LevelCompletedData& data) override;

private:
    std::shared_ptr<TestFeatureModel> _model;
};

} // namespace pitfold
