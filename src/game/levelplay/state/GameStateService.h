#pragma once

#include "core/object/Event.h"
#include "game/config/GameState.h"

namespace pitfold {

class IGameStateService {
public:
    virtual ~IGameStateService() = default;

    virtual GameState State() const = 0;
    /// Changing to the current state does nothing.
    virtual void ChangeState(GameState state) = 0;

    Event<GameState> StateChanged;
};

/// Holds the state of the level being played.
class GameStateService final : public IGameStateService {
public:
    explicit GameStateService(GameState start) : _state(start) {}

    GameState State() const override { return _state; }
    void ChangeState(GameState state) override;

private:
    GameState _state;
};

} // namespace pitfold
