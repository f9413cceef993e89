#pragma once

#include <map>

#include "core/object/Lifespan.h"
#include "game/config/GameState.h"
#include "game/levelplay/state/GameStates.h"

namespace pitfold {

class IGameStateService;

/// Follows a state service, and runs the exit and entry work of each change. It refuses no transition.
class GameStateMachine final : public Object {
public:
    GameStateMachine(std::shared_ptr<IGameStateService> gameStateService,
                     std::shared_ptr<IGameTimeService> gameTimeService);

    void ChangeState(GameState state);
    void ChangeState(GameStateBase& state);
    void Dispose();

private:
    void Register(GameState state, std::unique_ptr<GameStateBase> work);

    std::map<GameState, std::unique_ptr<GameStateBase>> _states;
    std::shared_ptr<IGameStateService> _gameStateService;
    GameStateBase* _currentState = nullptr;
    /// Until `Dispose`.
    Lifespan _following;
};

} // namespace pitfold
