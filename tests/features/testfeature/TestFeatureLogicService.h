#pragma once

#include "features/testfeature/TestFeatureModel.h"
#include "game/meta/template/MetaFeatureLogicService.h"

namespace pitfold {

/// A won level that counts gives a star; the third wins the cycle and its coins.
class TestFeatureLogicService final : public MetaFeatureLogicService {
public:
    static constexpr int RewardCoins = 50;

    TestFeatureLogicService(std::shared_ptr<TestFeatureModel> model,
                            std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler);

protected:
    void OnLevelCompleted(const LevelCompletedData& data) override;

private:
    std::shared_ptr<TestFeatureModel> _model;
};

} // namespace pitfold
