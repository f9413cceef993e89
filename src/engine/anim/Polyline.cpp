/*
 * Turns points into a line that can be walked at an even pace. The constructor records how far
 * along the line each point lies, and the lookups search those distances for the segment they
 * need. A smooth curve is first sampled into short straight segments, so the same lookups serve
 * both kinds.
 */
#include "engine/anim/Polyline.h"

namespace pitfold {
namespace {

constexpr int StepsPerSegment = 12;

// Runs from `from` at t = 0 to `to` at t = 1. The outer two points only shape the tangents.
Vec3 CatmullRom(Vec3 before, Vec3 from, Vec3 to, Vec3 after, float t) {
    Vec3 cubic = 3.0f * (from - to) + after - before;
    Vec3 square = 2.0f * before - 5.0f * from + 4.0f * to - after;
    return from + 0.5f * t * (to - before + t * (square + t * cubic));
}

} // namespace

Polyline::Polyline(std::vector<Vec3> points, bool closed) : _points(std::move(points)) {
    if (closed && !_points.empty()) _points.push_back(_points.front());
    // Neighbours that are equal would make a segment without length, and so without a direction.
    _points.erase(std::unique(_points.begin(), _points.end()), _points.end());
    for (size_t i = 0; i < _points.size(); ++i)
        _distances.push_back(i == 0 ? 0 : _distances.back() + glm::distance(_points[i - 1], _points[i]));
}

Polyline Polyline::Smooth(const std::vector<Vec3>& points, bool closed) {
    int count = int(points.size());
    if (count < 3) return Polyline(points, closed);
    // Beyond its ends an open line repeats the end point, while a closed one wraps around: with 4
    // points, -1 is point 3.
    auto at = [&](int i) { return points[closed ? (i + count) % count : Math::Clamp(i, 0, count - 1)]; };

    std::vector<Vec3> samples;
    int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i)
        for (int step = 0; step < StepsPerSegment; ++step)
            samples.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), float(step) / StepsPerSegment));
    // Each segment leaves out its own end, so the last one is added here: 3 points of an open line
    // give 2 * 12 + 1 = 25 samples.
    samples.push_back(at(segments));
    return Polyline(std::move(samples));
}

size_t Polyline::SegmentAt(float distance) const {
    // Needs two points or more. Leaving the first and last distances out of the search keeps the
    // result a valid segment: with 0, 2 and 5, a distance of -1 gives segment 0, while 2 and 9
    // both give 1.
    return size_t(std::upper_bound(_distances.begin() + 1, _distances.end() - 1, distance) - _distances.begin() - 1);
}

Vec3 Polyline::PointAt(float fraction) const {
    if (_points.empty()) return {};
    // The end is returned as it is, without rounding.
    if (_points.size() == 1 || fraction == 1) return _points.back();
    float distance = fraction * Length();
    size_t segment = SegmentAt(distance);
    return _points[segment] +
           Math::Normalized(_points[segment + 1] - _points[segment]) * (distance - _distances[segment]);
}

Vec3 Polyline::DirectionAt(float fraction) const {
    if (_points.size() < 2) return Math::Forward;
    size_t segment = SegmentAt(fraction * Length());
    return Math::Normalized(_points[segment + 1] - _points[segment]);
}

float Polyline::NearestFraction(Vec3 point) const {
    float nearest = INFINITY;
    float fraction = 0;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        Vec3 direction = Math::Normalized(_points[i + 1] - _points[i]);
        // Clamped to the segment, so a point past its end is measured from that end.
        float along = Math::Clamp(glm::dot(point - _points[i], direction), 0, _distances[i + 1] - _distances[i]);
        float gap = Math::SquaredLength(_points[i] + direction * along - point);
        if (gap >= nearest) continue;
        nearest = gap;
        fraction = Math::InverseLerp(0, Length(), _distances[i] + along);
    }
    return fraction;
}

} // namespace pitfold
