#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// One of the game's own states that a folder above the save keeps beside the code that owns it, such as the
/// backend's. Its .cpp makes one at start-up, for a slot of the save's order of loading and of the steps that copy the
/// older preferences, so that the save lists the state without including it.
struct PlacedState {
    /// `copyPreferences` fills the state from the keys that the older version kept, as the step of that slot.
    PlacedState(const char* slot, StateType type, void (*copyPreferences)() = nullptr);

    /// Null when no state is placed there.
    static const PlacedState* In(std::string_view slot);

    const char* Slot;
    StateType Type;
    void (*CopyPreferences)();
};

} // namespace pitfold
