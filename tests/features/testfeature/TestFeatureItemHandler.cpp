/*
 * Counts swallowed flowers in the saved state and reports the running total to the template, not
 * the count of the level.
 */
#include "features/testfeature/TestFeatureItemHandler.h"

namespace pitfold {

// The base is initialised before the member, so it gets a copy of the pointer and only then is the
// original moved.
TestFeatureItemHandler::TestFeatureItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                                               std::shared_ptr<TestFeatureModel> model)
    : MetaFeatureItemHandler(std::move(assetProvider), model), _model(std::move(model)) {}

int TestFeatureItemHandler::CurrentCollectedItems() const {
    return _model->TestState().Flowers;
}

void TestFeatureItemHandler::OnItemPickup(Ref<FallingItem>) {
    TestFeatureState& state = _model->TestState();
    // With 4 flowers from earlier levels, swallowing 3 more gives Flowers 7 and FlowersDuringLevel
    // 3.
    ++state.Flowers;
    ++state.FlowersDuringLevel;
    state.SetAsDirty();
}

} // namespace pitfold
