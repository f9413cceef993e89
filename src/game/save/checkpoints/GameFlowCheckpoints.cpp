/*
 * Passes checkpoints to the subscribed listeners one after another, and raises an automatic one on
 * a timer. TriggerAsync is the single path: it raises the event, gathers bursts of some kinds,
 * then awaits the listeners in order. The heartbeat goes through it too, and Dispose cancels the
 * token that both wait on and drops the listeners.
 */
#include "game/save/checkpoints/GameFlowCheckpoints.h"

#include "core/Environment.h"
#include "core/async/Wait.h"
#include "game/config/IGameManager.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

constexpr int DebounceMilliseconds = 300;
constexpr int AutoSaveIntervalMilliseconds = 2000;
constexpr int AutoSavePopupDelayMilliseconds = 16;

bool IsDebounced(GameFlowCheckpointKind kind) {
    return kind == GameFlowCheckpointKind::RewardsGranted || kind == GameFlowCheckpointKind::JoinedEvent ||
           kind == GameFlowCheckpointKind::LifeRegenerated;
}

bool CanWait(GameFlowCheckpointKind kind) {
    return kind != GameFlowCheckpointKind::LevelVictory;
}

bool IsReadyToAutoSave() {
    if (!PfdSaveGame::Instance || PfdSaveGame::Instance->IsSaving()) return false;
    IGameManager* const game = IGameManager::Instance();
    return game && game->HasGameInit && !game->HasGameStarted && !game->IsGameStarting && !game->HasGameEnded &&
           game->HasFinishedAnimationsLoop();
}

} // namespace

Task<> GameFlowCheckpoints::TriggerAsync(GameFlowCheckpointKind checkpointKind) {
    if (checkpointKind == GameFlowCheckpointKind::Debug && !Environment::Current().IsDevelopment()) co_return;
    Triggered.Raise(checkpointKind);
    if (IsDebounced(checkpointKind)) {
        if (!_runningDebounces.insert(checkpointKind).second) co_return;
        co_await Delay(DebounceMilliseconds, _resetTokenSource.Token());
        // Freed before the listeners run, so a checkpoint that comes during their save starts a
        // new wait instead of being dropped.
        _runningDebounces.erase(checkpointKind);
    }

    // A copy, since a listener may subscribe or Dispose may clear the list while the loop is
    // suspended, which would invalidate its iterators.
    const std::vector<Listener> listeners = _asyncTriggerCallbacks;
    for (const Listener& listener : listeners) {
        try {
            co_await listener(EnumName(checkpointKind), CanWait(checkpointKind));
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

Task<> GameFlowCheckpoints::StartAutoSaveHeartbeat() {
    const CancellationToken token = _resetTokenSource.Token();
    while (!token.IsCancelled()) {
        co_await Delay(AutoSaveIntervalMilliseconds, token);
        while (ScreenIsOpen())
            co_await Delay(AutoSavePopupDelayMilliseconds, token);
        // Checked after the screens have closed. Awaiting the save makes the next interval start
        // only when it has ended.
        if (IsReadyToAutoSave()) co_await TriggerAsync(GameFlowCheckpointKind::AutoSave);
    }
}

void GameFlowCheckpoints::Dispose() {
    _asyncTriggerCallbacks.clear();
    _resetTokenSource.Cancel();
}

} // namespace pitfold
