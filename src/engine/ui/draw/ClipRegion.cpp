/*
 * Builds a convex area out of half-planes, tests points against it and trims textured polygons to
 * it. A point is inside when its depth behind each side is not negative, so a further side can
 * only shrink the area.
 */
#include "engine/ui/draw/ClipRegion.h"

namespace pitfold {

void ClipRegion::AddSide(Vec2 point, Vec2 inward) {
    _sides.push_back({inward, glm::dot(inward, point)});
}

void ClipRegion::AddPolygon(const std::vector<Vec2>& corners) {
    float twiceArea = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec2 a = corners[i] - corners[0];
        const Vec2 b = corners[i + 1] - corners[0];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    if (twiceArea == 0) {
        // There is no area, as with fewer than three corners: a zero normal with offset 1 gives a
        // depth of -1 everywhere, so nothing is inside.
        _sides.push_back({{}, 1});
        return;
    }
    constexpr float ShortestEdge = 0.01f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 edge = corners[(i + 1) % corners.size()] - corners[i];
        // The left normal of an edge points inward when the corners go round anticlockwise, and
        // the sign flips it for the other way.
        if (glm::length(edge) > ShortestEdge) AddSide(corners[i], Vec2(-edge.y, edge.x) * Math::Sign(twiceArea));
    }
}

bool ClipRegion::Contains(Vec2 point) const {
    return std::ranges::all_of(_sides, [point](const Side& side) { return side.Depth(point) >= 0; });
}

void ClipRegion::Cut(std::vector<Corner>& polygon) const {
    std::vector<Corner> kept;
    for (const Side& side : _sides) {
        if (std::ranges::all_of(polygon, [&](const Corner& corner) { return side.Depth(corner.Position) >= 0; }))
            continue;
        kept.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Corner& from = polygon[i];
            const Corner& to = polygon[(i + 1) % polygon.size()];
            const float fromDepth = side.Depth(from.Position);
            const float toDepth = side.Depth(to.Position);
            if (fromDepth >= 0) kept.push_back(from);
            if ((fromDepth >= 0) == (toDepth >= 0)) continue;
            // One depth is negative and the other is not, so the divisor is never 0: depths of 3
            // and -1 cross at t = 0.75.
            const float t = fromDepth / (fromDepth - toDepth);
            kept.push_back({glm::mix(from.Position, to.Position, t), glm::mix(from.Uv, to.Uv, t)});
        }
        polygon.swap(kept);
    }
}

} // namespace pitfold
