#pragma once

#include <vector>

#include "core/math/Math.h"

namespace pitfold {

/// A line through points that is walked by the fraction of its length.
class Polyline {
public:
    Polyline() = default;
    explicit Polyline(std::vector<Vec3> points, bool closed = false);
    /// A Catmull-Rom curve through the points.
    static Polyline Smooth(const std::vector<Vec3>& points, bool closed = false);

    float Length() const { return _distances.empty() ? 0 : _distances.back(); }
    /// Beyond 0..1 it goes straight on.
    Vec3 PointAt(float fraction) const;
    Vec3 DirectionAt(float fraction) const;
    float NearestFraction(Vec3 point) const;
    const std::vector<Vec3>& Points() const { return _points; }

private:
    size_t SegmentAt(float distance) const;

    std::vector<Vec3> _points;
    std::vector<float> _distances;
};

} // namespace pitfold
