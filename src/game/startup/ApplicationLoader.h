#pragma once

#include "core/async/Task.h"

/// The two hooks through which the host starts the game.
namespace pitfold::ApplicationLoader {

/// Before the first scene is loaded.
void SubsystemRegistration();
/// After the first scene is loaded. Ends when start-up does, and logs its own failures.
Task<> Main();

} // namespace pitfold::ApplicationLoader
