#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class Hole;
class ILevelHud;

/// Short ways to what everything in a level asks about. Without a game manager there is no hole, and every flag is off.
namespace LevelScene {

Ref<Hole> Player();
Ref<ILevelHud> Hud();

bool IsPaused();
/// Paused, or stopped under the popup that ends it: what is only there to move keeps still meanwhile, so that the
/// screen need not be drawn again.
bool IsHeld();
bool HasEnded();
bool IsBreaktime();
bool IsDebugForced();
/// Not paused, and the hole may move: the only time that boosters are charged for.
bool IsPlayerInControl();
/// The level being played, from 1.
int LevelNumber();

/// Stops or restarts the level's timer, with the frost on the screen.
void FreezeTime(bool frozen);

} // namespace LevelScene

} // namespace pitfold
