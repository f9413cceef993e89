/*
 * Holds the data of a moving track and works out the values that follow from it. Derive first lays
 * the waypoints of a circle, if it is one, then sets each segment's duration from its flat length
 * and the speed, and from these the total time and the riders' gap. The total leaves out the first
 * waypoint's duration unless the track is a cycle.
 */
#include "game/mechanics/effects/MovingTracksSettings.h"

namespace pitfold {

void MovingTrackWaypoint::Describe(Fields& fields) {
    fields("Position", Position);
    fields("Duration", Duration);
}

void ObjectToMove::Describe(Fields& fields) {
    fields("ObjectName", ObjectName);
    fields("RotationOffset", RotationOffset);
}

void MovingTracksSettings::Describe(Fields& fields) {
    fields("_specialPath", _specialPath);
    fields("_specialPathType", _specialPathType);
    fields("_circleRadius", _circleRadius);
    fields("_rotationDirecton", _rotationDirecton);
    fields("_globalDuration", _globalDuration);
    fields("_loopType", _loopType);
    fields("_lookAtNextWaypoint", _lookAtNextWaypoint);
    fields("_waypoints", _waypoints);
    fields("_objectsToMove", _objectsToMove);
    fields("_objectCount", _objectCount);
    fields("_customObjectDelay", _customObjectDelay);
    fields("_objectDelay", _objectDelay);
}

float MovingTracksSettings::CalculateTotalDuration() const {
    float total = 0;
    for (size_t i = IsCycle() ? 0 : 1; i < _waypoints.size(); ++i)
        total += _waypoints[i].Duration;
    return total;
}

std::vector<ObjectToMove> MovingTracksSettings::Riders() const {
    std::vector<ObjectToMove> riders;
    // Without kinds the count is 0, which keeps the modulo below from dividing by zero. Two kinds
    // and a count of 2.5 give three riders: first, second, first.
    const int count = _objectsToMove.empty() ? 0 : std::min(Math::CeilToInt(_objectCount), MaxObjects);
    for (int i = 0; i < count; ++i)
        riders.push_back(_objectsToMove[i % _objectsToMove.size()]);
    return riders;
}

void MovingTracksSettings::Derive(float speed) {
    if (IsCircle()) CreateSpecialPath();
    if (_waypoints.size() >= 2 && speed > 0) ApplyGlobalSettingsToWaypoints(speed);
}

void MovingTracksSettings::CreateSpecialPath() {
    constexpr int FewestPoints = 64;
    constexpr float PointsPerUnitOfRadius = 16;
    const float radius = Math::Clamp(_circleRadius, 0, MaxCircleRadius);
    // A radius up to 1 gets 64 points, and a radius of 3 gets 64 + 32 = 96.
    const int count = FewestPoints + Math::RoundToInt(std::max(radius - 1, 0.0f) * PointsPerUnitOfRadius);
    _waypoints.clear();
    for (int k = 0; k < count; ++k) {
        // Both directions start at angle 0; the modulo turns count itself back into 0 for the
        // first point.
        const int step = _rotationDirecton == RotationDirecton::Clockwise ? k : (count - k) % count;
        const float angle = 2 * Math::Pi * float(step) / float(count);
        _waypoints.push_back({{radius * std::cos(angle), 0, radius * std::sin(angle)}, 1});
    }
}

void MovingTracksSettings::ApplyGlobalSettingsToWaypoints(float speed) {
    const size_t count = _waypoints.size();
    for (size_t i = IsCycle() ? 0 : 1; i < count; ++i)
        _waypoints[i].Duration =
            glm::length(Math::Flat(_waypoints[i].Position - _waypoints[(i + count - 1) % count].Position)) / speed;
    _globalDuration = CalculateTotalDuration();
    // A total of 6 seconds with 4 riders gives a gap of 1.5.
    if (!_customObjectDelay && _objectCount > 0) _objectDelay = _globalDuration / _objectCount;
}

} // namespace pitfold
