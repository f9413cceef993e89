#pragma once

#include "core/async/Task.h"

/// Throws the game scene away behind a loading view, and has the application build it again.
namespace pitfold::GameLoadingModule {

/// Covers the screen, unless it is covered already.
Task<> StartLoading();
/// Reports the load's timings and uncovers the screen.
Task<> EndLoading();
/// Leaves the level and reloads. Logs its own failures.
Task<> ReloadGame();
Task<> Reload();

} // namespace pitfold::GameLoadingModule
