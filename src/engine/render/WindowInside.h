#pragma once

#include <optional>

#include "core/math/Math.h"

struct SDL_Window;

namespace pitfold::WindowInside {

/// The size that the window really has on the desktop, as its display server tells it, where SDL's own figure may only
/// be what it asked for: with no window manager to answer, a request to fill the screen leaves the window as it was,
/// while SDL goes on as if it had been granted. Empty where the display server cannot be asked.
std::optional<Vec2Int> RealSize(SDL_Window* window);

} // namespace pitfold::WindowInside
