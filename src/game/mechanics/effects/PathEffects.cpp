/*
 * Moves a node along a path, a step in each Tick: round a circle, or in straight lines through a
 * list of waypoints. The waypoint effect works leg by leg: aiming at a waypoint fixes the leg's
 * start, goal and duration, Tick interpolates between them, and arrival picks the next waypoint or
 * stops. Its two variants differ in the time a tick adds and in the space used for positions.
 * Shared leg times have to be filled in by OnValidate before Start, because a leg copies its
 * duration when it is aimed.
 */
#include "game/mechanics/effects/PathEffects.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/EffectController.h"

namespace pitfold {

void Effect_ItemMoveInCircles::Describe(Fields& fields) {
    fields("_target", _target, Mark::Optional);
    fields("_radius", _radius);
    fields("_speed", _speed);
    fields("_direction", _direction);
}

void Effect_ItemMoveInCircles::Start(Ref<EffectController> controller) {
    if (std::exchange(_isRunning, true)) return;
    if (!_target) _target = controller->Item()->GetNode();
    // The circle starts at angle 0, which points right, so a centre one radius to the left leaves
    // the node where it is.
    _centerPosition = _target->Position() - Math::Right * _radius;
    _currentAngle = 0;
}

bool Effect_ItemMoveInCircles::Tick(float deltaTime) {
    if (!_isRunning || !_target) return false;
    const auto direction = float(_direction);
    // The speed is in turns, hence the factor of 2 pi: 0.5 turns a second for half a second make a
    // quarter of a circle.
    _currentAngle = Math::Repeat(_currentAngle + _speed * 2 * Math::Pi * deltaTime * direction, 2 * Math::Pi);
    const Vec3 outwards(std::cos(_currentAngle), 0, std::sin(_currentAngle));
    const Vec3 tangent = Vec3(-outwards.z, 0, outwards.x) * direction;
    // The height is read from the node in each tick and not from the centre, so whatever else
    // raises or lowers the node keeps its effect.
    _target->SetPose(Math::Flat(_centerPosition) + outwards * _radius + Math::Up * _target->Position().y,
                     Math::LookRotation(tangent));
    return true;
}

namespace {

enum class PathLoopType { None, Cycle, PingPong };
ENUM_NAMES(PathLoopType, None, Cycle, PingPong)

struct Waypoint {
    void Describe(Fields& fields) {
        fields("Position", Position);
        fields("Duration", Duration);
    }

    Vec3 Position;
    /// Of the leg that ends here.
    float Duration = 0;
};

/// Moves a node (by default the item) from waypoint to waypoint. `Local` waypoints are offsets from where it starts.
class WaypointEffect : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_individualWaypointSettings", _individualWaypointSettings);
        fields("_globalSpeed", _globalSpeed);
        fields("_globalDuration", _globalDuration);
        fields("_target", _target, Mark::Optional);
        fields("_moveSpace", _moveSpace);
        fields("_loopType", _loopType);
        fields("_lookAtNextWaypoint", _lookAtNextWaypoint);
        fields("_waypoints", _waypoints);
    }

    /// Without individual settings the legs share the global duration, or the time that the global speed takes.
    void OnValidate() override {
        if (_individualWaypointSettings || _waypoints.size() < 2) return;
        float length = 0;
        for (size_t i = 1; i < _waypoints.size(); ++i)
            length += glm::distance(_waypoints[i - 1].Position, _waypoints[i].Position);
        // A global duration of 1, the default, counts as not set, and so does a speed of 1. For a
        // length of 12, a speed of 3 and five waypoints, each leg gets 12 / 3 / 4 = 1 second; with
        // a duration of 2 the speed is ignored and each gets 0.5.
        const bool bySpeed = (_globalDuration == 1 || _globalDuration <= 0) && _globalSpeed != 1 && _globalSpeed > 0;
        const float duration = bySpeed ? length / _globalSpeed : _globalDuration;
        for (Waypoint& waypoint : _waypoints)
            waypoint.Duration = duration / float(_waypoints.size() - 1);
    }

    void Start(Ref<EffectController> controller) override {
        if (_isRunning) return;
        if (!_target) _target = controller->Item()->GetNode();
        // Local goals are offsets from this, so it is read before the first aim. An empty list
        // makes that aim throw, and _isRunning, set last, then stays false.
        _startPosition = Position();
        _waypointIndex = 0;
        AimAtWaypoint();
        _isRunning = true;
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning || !_target) return false;
        _currentWaypointDuration += LegTime(deltaTime);
        const bool arrived = _currentWaypointDuration >= _waypointDuration;
        // Testing for arrival first also keeps a leg with a duration of 0 from dividing by zero.
        const float progress = arrived ? 1 : _currentWaypointDuration / _waypointDuration;
        // Has to come before TakeNextWaypoint, which starts the next leg from the node's position.
        SetPosition(Math::Lerp(_waypointStartPosition, _waypointTargetPosition, progress));
        if (_lookAtNextWaypoint) TurnTowardsWaypoint(progress);
        if (arrived) TakeNextWaypoint();
        return _isRunning;
    }

protected:
    virtual float LegTime(float deltaTime) const = 0;
    virtual bool MovesInParentSpace() const = 0;

    MoveSpace _moveSpace = MoveSpace::Local;
    /// The first leg takes no time.
    bool _firstMove = false;

private:
    Vec3 Position() const { return MovesInParentSpace() ? _target->LocalPosition() : _target->Position(); }
    void SetPosition(Vec3 position) {
        MovesInParentSpace() ? _target->SetLocalPosition(position) : _target->SetPosition(position);
    }

    void AimAtWaypoint() {
        const Waypoint& waypoint = _waypoints.at(_waypointIndex);
        _waypointStartPosition = Position();
        _waypointTargetPosition = waypoint.Position + (_moveSpace == MoveSpace::Local ? _startPosition : Vec3());
        _waypointDuration = std::exchange(_firstMove, false) ? 0 : waypoint.Duration;
        _currentWaypointDuration = 0;
    }

    void TurnTowardsWaypoint(float progress) {
        const Ref<Node> space = MovesInParentSpace() ? _target->Parent() : nullptr;
        const Vec3 heading =
            (space ? space->ToWorldPoint(_waypointTargetPosition) : _waypointTargetPosition) - _target->Position();
        // Very near the goal there is no clear direction, so the rotation stays. Otherwise each
        // tick turns from the current rotation, not from the leg's first, so the turn runs ahead
        // of the move: after ticks at progress 0.25 and 0.5 it is 0.625 done.
        if (Math::SquaredLength(heading) > 0.001f)
            _target->SetRotation(Math::Slerp(_target->Rotation(), Math::LookRotation(heading), progress));
    }

    void TakeNextWaypoint() {
        const int count = int(_waypoints.size());
        _waypointIndex += _backwardsLoop ? -1 : 1;
        if (_waypointIndex < 0 || _waypointIndex >= count) {
            if (count < 2 || _loopType == PathLoopType::None) return Stop();
            if (_loopType == PathLoopType::PingPong) {
                _backwardsLoop = !_backwardsLoop;
                // The end waypoint has just been reached, so the way back begins one before it.
                // Three waypoints are visited as 0, 1, 2, 1, 0, 1.
                _waypointIndex = _backwardsLoop ? count - 2 : 1;
            } else {
                _waypointIndex = 0;
            }
        }
        AimAtWaypoint();
    }

    bool _individualWaypointSettings = true;
    float _globalSpeed = 1;
    float _globalDuration = 1;
    Ref<Node> _target;
    PathLoopType _loopType = PathLoopType::None;
    bool _lookAtNextWaypoint = false;
    std::vector<Waypoint> _waypoints;

    int _waypointIndex = 0;
    bool _backwardsLoop = false;
    Vec3 _startPosition;
    Vec3 _waypointStartPosition;
    Vec3 _waypointTargetPosition;
    float _waypointDuration = 0;
    float _currentWaypointDuration = 0;
};

/// In world space, by one physics step in each frame.
class Effect_ItemMove final : public WaypointEffect {
public:
    Effect_ItemMove() { _firstMove = true; }

private:
    // The frame's time is ignored: with a physics step of 0.02 seconds a leg of 1 second takes 50
    // frames at any frame rate.
    float LegTime(float) const override { return Time::FixedDelta(); }
    bool MovesInParentSpace() const override { return false; }
};

/// By the frame's time, and `Local` is the parent's space.
class Effect_ItemMoveTransform final : public WaypointEffect {
public:
    void Describe(Fields& fields) override {
        WaypointEffect::Describe(fields);
        fields("_firstMove", _firstMove);
    }

private:
    float LegTime(float deltaTime) const override { return deltaTime; }
    bool MovesInParentSpace() const override { return _moveSpace == MoveSpace::Local; }
};

} // namespace

REGISTER_TYPE(Effect_ItemMove);
REGISTER_TYPE(Effect_ItemMoveInCircles);
REGISTER_TYPE(Effect_ItemMoveTransform);

} // namespace pitfold
