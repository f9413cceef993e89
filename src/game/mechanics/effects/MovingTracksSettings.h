#pragma once

#include "core/data/Fields.h"

namespace pitfold {

enum class TrackLoopType { Cycle = 1, PingPong = 2 };
ENUM_NAMES(TrackLoopType, Cycle, PingPong)
enum class SpecialPathType { None, Circle };
ENUM_NAMES(SpecialPathType, None, Circle)
enum class RotationDirecton { Clockwise, CounterClockwise };
ENUM_NAMES(RotationDirecton, Clockwise, CounterClockwise)

struct MovingTrackWaypoint {
    void Describe(Fields& fields);

    /// From the track's anchor; its height does not count.
    Vec3 Position;
    /// Of the segment that ends here. The first waypoint's is that of a cycle's closing segment.
    float Duration = 0;
};

struct ObjectToMove {
    void Describe(Fields& fields);

    std::string ObjectName;
    float RotationOffset = 0;
};

/// The shape of a moving track, and what rides on it.
struct MovingTracksSettings {
    /// Level data is downloaded, so these bound what it can ask for.
    static constexpr int MaxObjects = 500;
    static constexpr float MaxCircleRadius = 100;

    void Describe(Fields& fields);

    bool IsCycle() const { return _loopType == TrackLoopType::Cycle; }
    bool IsCircle() const { return _specialPath && _specialPathType == SpecialPathType::Circle; }
    float CalculateTotalDuration() const;
    /// One entry for each rider, the kinds taken in turn. A fraction of a rider counts as one.
    std::vector<ObjectToMove> Riders() const;
    /// Lays the circle, if it is one, and times the segments and the riders' gaps for an even speed.
    void Derive(float speed);

    bool _specialPath = false;
    SpecialPathType _specialPathType = SpecialPathType::None;
    float _circleRadius = 2;
    RotationDirecton _rotationDirecton = RotationDirecton::Clockwise;
    float _globalDuration = 1;
    TrackLoopType _loopType = TrackLoopType::Cycle;
    bool _lookAtNextWaypoint = false;
    std::vector<MovingTrackWaypoint> _waypoints;
    std::vector<ObjectToMove> _objectsToMove;
    float _objectCount = 1;
    bool _customObjectDelay = false;
    float _objectDelay = 0.1f;

private:
    void CreateSpecialPath();
    void ApplyGlobalSettingsToWaypoints(float speed);
};

} // namespace pitfold
