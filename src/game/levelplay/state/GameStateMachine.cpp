#include "game/levelplay/state/GameStateMachine.h"

#include "game/levelplay/state/GameStateService.h"

namespace pitfold {

GameStateMachine::GameStateMachine(std::shared_ptr<IGameStateService> gameStateService,
                                   std::shared_ptr<IGameTimeService> gameTimeService)
    : _gameStateService(std::move(gameStateService)) {
    Register(GameState::Waiting, std::make_unique<WaitingState>(*this));
    Register(GameState::Playing, std::make_unique<PlayingState>(*this, std::move(gameTimeService)));
    Register(GameState::Won, std::make_unique<WinState>(*this));
    Register(GameState::Lost, std::make_unique<LoseState>(*this));

    _following.Begin();
    _gameStateService->StateChanged.Subscribe(_following.Current(), [this](GameState state) { ChangeState(state); });
    ChangeState(_gameStateService->State());
    Log::Info("GameStateMachine created");
}

void GameStateMachine::Register(GameState state, std::unique_ptr<GameStateBase> work) {
    if (!_states.try_emplace(state, std::move(work)).second) Log::Warning("State {} already exists", EnumName(state));
}

void GameStateMachine::ChangeState(GameState state) {
    const auto found = _states.find(state);
    if (found == _states.end()) return Log::Error("State {} not found", EnumName(state));
    ChangeState(*found->second);
}

void GameStateMachine::ChangeState(GameStateBase& state) {
    if (_currentState) _currentState->OnExit();
    state.OnEnter(std::exchange(_currentState, &state));
    Log::Info("State changed to {}", TypeName(typeid(state)));
}

void GameStateMachine::Dispose() {
    if (_currentState) _currentState->OnExit();
    _following.End();
}

} // namespace pitfold
