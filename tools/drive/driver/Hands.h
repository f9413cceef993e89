#pragma once

#include "core/math/Math.h"

/// What a player can do. Each runs the frames that it takes. Positions are pixels from the bottom left.
namespace pitfold::Hands {

void Tap(Vec2 position);
/// Throws if no such button shows, or if something else would get the press.
void TapButton(std::string_view name);
void Swipe(Vec2 from, Vec2 to);
/// Puts the game in the background for that long.
void GoAway(double seconds);

} // namespace pitfold::Hands
