#pragma once

#include <memory>

namespace pitfold {

class GameStateMachine;
class IGameTimeService;

/// The entry and exit work of one `GameState`.
class GameStateBase {
public:
    explicit GameStateBase(GameStateMachine& stateMachine) : StateMachine(stateMachine) {}
    virtual ~GameStateBase() = default;

    /// `previousState` is null on the machine's first entry.
    virtual void OnEnter(const GameStateBase* previousState) {}
    virtual void OnExit() {}

    GameStateMachine& StateMachine;
};

class WaitingState final : public GameStateBase {
public:
    using GameStateBase::GameStateBase;
};

class PlayingState final : public GameStateBase {
public:
    PlayingState(GameStateMachine& stateMachine, std::shared_ptr<IGameTimeService> gameTimeService)
        : GameStateBase(stateMachine), _gameTimeService(std::move(gameTimeService)) {}

    void OnEnter(const GameStateBase* previousState) override;

private:
    std::shared_ptr<IGameTimeService> _gameTimeService;
};

class WinState final : public GameStateBase {
public:
    using GameStateBase::GameStateBase;
    void OnEnter(const GameStateBase* previousState) override;
};

class LoseState final : public GameStateBase {
public:
    using GameStateBase::GameStateBase;
    void OnEnter(const GameStateBase* previousState) override;
};

} // namespace pitfold
