#pragma once

#include "engine/render/Display.h"

namespace pitfold {

/// The window's size, place and full screen, kept in the data folder from one run to the next.
namespace SavedWindow {

/// What the last run left, or else a window of `size` in the middle of the desktop. A size that the player gives
/// wins over the one kept.
Display::WindowPlacement Load(Vec2Int size, bool sizeGiven);
/// Logs, and goes on, if it cannot be written.
void Save(const Display::WindowPlacement& placement);

} // namespace SavedWindow
} // namespace pitfold
