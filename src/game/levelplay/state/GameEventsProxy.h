#pragma once

#include "core/object/Event.h"
#include "game/progression/LevelCompletedData.h"

namespace pitfold {

/// How the level flow tells the features what happened, without knowing who listens.
namespace GameEventsProxy {

/// The game scene is going: after every level.
inline Event<> OnGameManagerDestroy;
/// The level is set up for play; the events' special items are placed next.
inline Event<> OnLevelSetup;
/// The argument is true for a revive, and false for a fresh start.
inline Event<bool> OnLevelStarted;
inline Event<LevelCompletedData> OnLevelCompleted;
inline Event<> OnLevelFailed;
inline Event<> OnLevelQuit;
/// Once for each boot of the game scene, after every feature has been initialised.
inline Event<> OnMetaInitialized;
/// Right after `OnLevelStarted(true)`.
inline Event<> OnPlayerRevived;

} // namespace GameEventsProxy

} // namespace pitfold
