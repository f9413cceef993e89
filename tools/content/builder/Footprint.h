#pragma once

#include "core/math/Math.h"

namespace pitfold {

/// Turns a point of the ground plane (x, z) clockwise as seen from above, as a yaw does.
Vec2 Turned(Vec2 point, float degrees);

/// What an item covers of the ground: a circle, or a turned rectangle.
struct Footprint {
    Vec2 Center;
    float Yaw = 0;
    Vec2 Size;
    bool IsRound = true;

    /// The radius of the circle round it.
    float Reach() const;
    /// Zero inside.
    float DistanceTo(Vec2 point) const;
    /// Whether the two come closer than `gap`.
    bool Touches(const Footprint& other, float gap = 0) const;
};

} // namespace pitfold
