/*
 * Gives the template typed access to stars and ladder, and turns them into progress for the views.
 */
#include "features/testfeature/TestFeatureModel.h"

namespace pitfold {

TestFeatureModel::TestFeatureModel(std::shared_ptr<TestFeatureConfig> config, std::shared_ptr<TestFeatureState> state)
    : MetaFeatureModel(std::move(config), std::move(state)) {}

std::pair<float, float> TestFeatureModel::GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const {
    const LastSeenInt& stars = TestState().Stars;
    // Last seen and current share: with 3 stars to win, 1 seen and 2 gathered, about 0.33 and
    // 0.67. Integer division would give 0 for both.
    return {float(stars.GetLastSeen(viewModel)) / float(StarsToWin()), float(stars.Current()) / float(StarsToWin())};
}

void TestFeatureModel::CacheLastSeenValues(const IMetaFeatureViewModel& viewModel) {
    TestState().Stars.CacheLastSeen(viewModel);
    State->SetAsDirty();
}

// Flower counts survive both kinds of reset; what views last saw is cleared only by a full one.
void TestFeatureModel::OnResetState(bool fullReset) {
    TestState().Stars.SetCurrent(0);
    if (fullReset) TestState().Stars.ClearAllLastSeen();
}

} // namespace pitfold
