#include "game/levelplay/state/GameStates.h"

#include "game/levelplay/state/GameEventsProxy.h"
#include "game/levelplay/state/GameTimeService.h"

namespace pitfold {

void PlayingState::OnEnter(const GameStateBase* previousState) {
    const bool revived = dynamic_cast<const LoseState*>(previousState) != nullptr;
    GameEventsProxy::OnLevelStarted.Raise(revived);

    if (const int extraTime = _gameTimeService->GetNextLevelExtraTime(); extraTime > 0) {
        _gameTimeService->AddTime(extraTime);
        _gameTimeService->ResetNextLevelExtraTime();
    }
    if (revived) {
        Log::Info("Player revived");
        GameEventsProxy::OnPlayerRevived.Raise();
    }
}

void WinState::OnEnter(const GameStateBase*) {
    Log::Info("WinState Enter");
}

void LoseState::OnEnter(const GameStateBase*) {
    Log::Info("Lose State Enter");
    GameEventsProxy::OnLevelFailed.Raise();
}

} // namespace pitfold
