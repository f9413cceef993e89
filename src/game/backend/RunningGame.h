#pragma once

#include <functional>

#include "core/time/DateTime.h"

namespace pitfold {

/// What the backend asks of the game that runs above it. The game flow says how as it starts; until it has, a request
/// goes nowhere, as it does while no game runs.
class RunningGame {
public:
    struct Hooks {
        std::function<void()> hardReload;
        std::function<void(DateTime)> onSecond;
    };

    /// The backend's states have moved past those the game loaded: the game loads them again from the start.
    static void HardReload();
    /// Once a second of the backend's secured clock, after the backend's own timer callbacks.
    static void OnSecond(DateTime now);

    static void Fill(Hooks hooks);
};

} // namespace pitfold
