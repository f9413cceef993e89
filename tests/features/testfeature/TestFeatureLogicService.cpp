/*
 * Turns level results into stars, pending rewards and the cycle's outcome, all written to the
 * model's state.
 */
#include "features/testfeature/TestFeatureLogicService.h"

#include "game/config/Rewards.h"

namespace pitfold {

TestFeatureLogicService::TestFeatureLogicService(std::shared_ptr<TestFeatureModel> model,
                                                 std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler)
    : MetaFeatureLogicService(model, std::move(analyticsHandler)), _model(std::move(model)) {}

void TestFeatureLogicService::OnLevelStarted(bool) {
    // Cleared at the start and on failure but not on completion, so a won level's count is still
    // there at home.
    _model->TestState().FlowersDuringLevel = 0;
}

void TestFeatureLogicService::OnLevelFailed(bool) {
    _model->TestState().FlowersDuringLevel = 0;
}

void TestFeatureLogicService::OnLevelCompleted(const LevelCompletedData&) {
    TestFeatureState& state = _model->TestState();
    state.Stars.SetCurrent(state.Stars.Current() + 1);
    // Steps match by equality, and stars rise by one, so a step pays once per climb. With the
    // default ladder, wins one and two add nothing and the third queues 50 coins.
    for (const MetaFeatureMilestone& milestone : _model->Milestones())
        if (milestone.PointsRequired == state.Stars.Current())
            state.PendingRewards.insert(state.PendingRewards.end(), milestone.Rewards.begin(), milestone.Rewards.end());
    if (state.Stars.Current() == _model->StarsToWin()) state.LastResult = MetaFeatureResult::Won();
    state.SetAsDirty();
}

} // namespace pitfold
