/*
 * Keeps a path in its node's space and samples it anew whenever the points or the closing change,
 * then raises `Changed`. Queries convert between node and world space on each call, so moving the
 * node needs no rebuild.
 */
#include "engine/anim/Spline.h"

namespace pitfold {

REGISTER_TYPE(Spline);

void Spline::Describe(Fields& fields) {
    fields("points", _points);
    fields("closed", _closed);
}

void Spline::SetPoints(std::vector<Vec3> points) {
    _points = std::move(points);
    Rebuild();
}

void Spline::SetClosed(bool closed) {
    _closed = closed;
    Rebuild();
}

Vec3 Spline::PositionAt(float percent) const {
    return GetNode()->ToWorldPoint(_line.PointAt(Math::Clamp01(percent)));
}
Vec3 Spline::DirectionAt(float percent) const {
    return GetNode()->ToWorldDirection(_line.DirectionAt(percent));
}
float Spline::Project(Vec3 point) const {
    return _line.NearestFraction(GetNode()->ToLocalPoint(point));
}
float Spline::Length() const {
    // Scales by X alone, which is exact when the node's scale is uniform.
    return _line.Length() * std::abs(GetNode()->WorldScale().x);
}

void Spline::Rebuild() {
    _line = Polyline::Smooth(_points, _closed);
    Changed.Raise();
}

} // namespace pitfold
