#pragma once

#include <vector>

#include "core/math/Math.h"

namespace pitfold {

/// A convex area, as the half-planes that bound it. With none it is everything.
class ClipRegion {
public:
    struct Corner {
        Vec2 Position;
        Vec2 Uv;
    };

    /// Keeps what lies on the side of `point` that `inward` points to.
    void AddSide(Vec2 point, Vec2 inward);
    /// The corners may go round either way.
    void AddPolygon(const std::vector<Vec2>& corners);

    bool IsEverything() const { return _sides.empty(); }
    bool Contains(Vec2 point) const;
    /// Cuts a convex polygon down to what lies inside.
    void Cut(std::vector<Corner>& polygon) const;

private:
    struct Side {
        Vec2 Inward;
        float Offset;

        float Depth(Vec2 point) const { return glm::dot(Inward, point) - Offset; }
    };

    std::vector<Side> _sides;
};

} // namespace pitfold
