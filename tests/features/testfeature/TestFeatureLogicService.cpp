#include "features/testfeature/TestFeatureLogicService.h"

namespace pitfold {

TestFeatureLogicService::TestFeatureLogicService(std::shared_ptr<TestFeatureModel> model,
                                                 std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler)
    : MetaFeatureLogicService(model, std::move(analyticsHandler)), _model(std::move(model)) {}

void TestFeatureLogicService::OnLevelCompleted(const LevelCompletedData&) {
    TestFeatureState& state = _model->TestState();
    state.Stars.SetCurrent(state.Stars.Current() + 1);
    if (state.Stars.Current() == TestFeatureModel::StarsToWin) {
        state.LastResult = MetaFeatureResult::Won();
        state.PendingRewards.push_back({RewardType::Coin, RewardCoins});
    }
    state.SetAsDirty();
}

} // namespace pitfold
