#pragma once

#include "core/object/Event.h"
#include "game/config/GameState.h"

namespace pitfold {

/// Where everyone asks whether a level is being played. All but `GameState` and `StateChanged` need `Initialize`.
namespace GameplayProxy {

/// Starts afresh in `Waiting`, at every boot of the game scene. Listeners of `StateChanged` stay.
void Initialize();
/// Stops relaying the current service's changes to `StateChanged`.
void Reset();

pitfold::GameState GameState();
void ChangeState(pitfold::GameState gameState);

/// These last until the next `Initialize`.
void SubscribeTimeAdded(Owner owner, std::function<void(int seconds)> listener);
void SubscribeTimeRemoved(Owner owner, std::function<void(int seconds)> listener);
void AddNextLevelExtraTime(int seconds);

/// Raised after the new state's entry work has run.
extern Event<pitfold::GameState> StateChanged;

} // namespace GameplayProxy

} // namespace pitfold
