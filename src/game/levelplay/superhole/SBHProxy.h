#pragma once

#include "core/object/Ref.h"
#include "game/levelcontent/items/ItemIds.h"

namespace pitfold {

class SuperBlackHole;
struct SuperBlackHoleConfigObject;

/// Whether the player has the super hole, and how it is tuned.
namespace SBHProxy {

inline constexpr const char* BoosterItemID = ItemIds::SuperHole;

bool IsEnabled();
int MinimumLevel();
/// The wins in a row that switch it on.
int WinStreak();
std::string ConfigString();
/// Parsed at the first read, and kept. Null when there is none.
const SuperBlackHoleConfigObject* Config();

/// The player is far enough, and this is no break-time level.
bool CanBeSeen();
bool IsAvailable();
bool IsAvailable(int sbhWins);
/// The last win was the one that switched it on.
bool HasSBHActivated();

Ref<SuperBlackHole> SBH();
bool IsActiveInGameplay();

bool HasSeenOnboarding();
void SetSeenOnboarding();
/// Seconds to take off a level with that failure count.
int GetSbhTimerModifier(int aps);

} // namespace SBHProxy
} // namespace pitfold
