#pragma once

#include "features/testfeature/TestFeatureModel.h"
#include "game/meta/template/MetaFeatureItemHandler.h"

namespace pitfold {

/// While a cycle runs, each level holds three flowers, which the player keeps for good once swallowed.
class TestFeatureItemHandler final : public MetaFeatureItemHandler {
public:
    static constexpr const char* FlowerId = "S_GardenFlower";
    static constexpr int FlowersPerLevel = 3;

    TestFeatureItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                           std::shared_ptr<TestFeatureModel> model);

    std::string ItemId() const override { return FlowerId; }
    int CurrentCollectedItems() const override;
    int ItemsAmountPerLevel() const override { return FlowersPerLevel; }

protected:
    void OnItemPickup(Ref<FallingItem> item) override;

private:
    std::shared_ptr<TestFeatureModel> _model;
};

} // namespace pitfold
