#pragma once

#include "game/progression/layout/Level.h"

namespace pitfold {

struct LevelData;

/// Puts the running game into a level of the caller's making, for tests and benchmarks.
namespace Staging {

struct Setup {
    /// A resting item.
    void Place(const std::string& itemId, Vec3 position);

    /// With a `GroundConfig`, the ground is built anew as well.
    Level Layout;
    /// As the player sees it. The default has no tutorial, no coins and no bombs.
    int LevelNumber = 12;
    /// Changes the level's record, which is otherwise that of a normal level of 300 seconds.
    std::function<void(LevelData&)> Adjust;
};

/// Reloads the game scene with that level, and runs frames until it is being played. Throws if it does not start.
void Play(Setup setup);
/// Likewise, but returns as soon as the reload has been asked for.
void Load(Setup setup);
/// Books that many levels as won, without their rewards, and runs frames until the next is ready.
void SkipLevels(int count);

} // namespace Staging

} // namespace pitfold
