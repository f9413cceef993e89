/*
 * Names the fields of the pending level test for the asset system and loads the asset on first
 * call, handing out that same instance afterwards.
 */
#include "game/progression/creator/TestLevelModel.h"

#include "game/progression/LevelData.h"

namespace pitfold {

REGISTER_TYPE(TestLevelModel);

const std::shared_ptr<TestLevelModel>& TestLevelModel::Load() {
    static const auto model = Assets::Load<TestLevelModel>(AssetName);
    return model;
}

void TestLevelModel::Describe(Fields& fields) {
    fields("IsPendingTest", IsPendingTest);
    fields("PendingLevel", PendingLevel);
    fields("IsPendingInIsolation", IsPendingInIsolation);
}

} // namespace pitfold
