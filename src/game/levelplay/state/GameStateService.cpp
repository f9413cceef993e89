#include "game/levelplay/state/GameStateService.h"

namespace pitfold {

void GameStateService::ChangeState(GameState state) {
    if (state == _state) return;
    _state = state;
    StateChanged.Raise(state);
}

} // namespace pitfold
