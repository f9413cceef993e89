/*
 * Compares the wins of a run with the count last displayed and builds the steps that lead from one
 * to the other. GetSnapshot picks the steps from the two counts and the last result, and the
 * Create methods fill them with the bots that the bots system reports for a stage. The state is
 * only read, so the displayed count has to be moved on elsewhere.
 */
#include "game/meta/battleroyale/BattleRoyaleStateSnapshotProvider.h"

#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"

namespace pitfold {

using Result = BattleRoyaleState::Result;

std::vector<BattleRoyaleStateSnapshot> BattleRoyaleStateSnapshotProvider::GetSnapshot(
    const BattleRoyaleState& state) const {
    const int current = std::clamp(state.LastConsecutiveWins, 0, _model->NumberOfStages);
    const int shown = state.LastDisplayedConsecutiveWins;
    std::vector<BattleRoyaleStateSnapshot> snapshots;
    // Equal counts go on, because a failure at a stage already displayed still needs its own step.
    if (current < shown) return snapshots;
    const auto logged = [&] {
        BattleRoyaleLogger::Log(fmt::format("Generated {} snapshots", snapshots.size()));
        return snapshots;
    };
    // Several new wins give one step, for the latest stage: displayed 2 and current 4 yield
    // progress at 4 only. If the last result is a failure, its step follows at the same stage.
    if (shown < current) {
        if (state.LastResult == Result::Won && current >= _model->NumberOfStages) {
            snapshots.push_back(CreateWinSnapshot(_model->NumberOfStages));
            return logged();
        }
        snapshots.push_back(CreateProgressSnapshot(current));
    }
    if (state.LastResult == Result::Failed) snapshots.push_back(CreateFailureSnapshot(current));
    return logged();
}

BattleRoyaleStateSnapshot BattleRoyaleStateSnapshotProvider::CreateWinSnapshot(int stage) const {
    return {.ResultType = Result::Won,
            .DoesPlayerProgress = true,
            .BotsToProgress = _botsSystem->GetBotsDataAtEndOfStage(stage),
            .BotsToFail = _botsSystem->GetFailingBots(stage),
            .CurrentStage = stage};
}

BattleRoyaleStateSnapshot BattleRoyaleStateSnapshotProvider::CreateProgressSnapshot(int stage) const {
    BattleRoyaleStateSnapshot snapshot = CreateWinSnapshot(stage);
    snapshot.ResultType = Result::Progressed;
    return snapshot;
}

BattleRoyaleStateSnapshot BattleRoyaleStateSnapshotProvider::CreateFailureSnapshot(int stage) const {
    // The player with 3 wins fell while playing stage 4, so the bots are those of stage 4 while
    // CurrentStage stays 3. The clamp keeps the lookup from passing the last stage.
    const int survived = std::clamp(stage + 1, 0, _model->NumberOfStages);
    return {.ResultType = Result::Failed,
            .DoesPlayerProgress = false,
            .BotsToProgress = _botsSystem->GetBotsDataAtEndOfStage(survived),
            .BotsToFail = _botsSystem->GetFailingBots(survived),
            .CurrentStage = stage};
}

} // namespace pitfold
