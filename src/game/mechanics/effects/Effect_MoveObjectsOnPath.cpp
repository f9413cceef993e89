/*
 * Carries a row of spawned items along waypoints. ApplySettings takes the track and counts the
 * items needed, SpawnItems creates them, Start makes them kinematic and listens for their waking,
 * and Tick moves them. A rider's place is a time along the track, which Place turns into a segment
 * and a progress, and MoveItem into a position and rotation. A cycle wraps these times; any other
 * track runs them up and down. Start takes up just the riders that exist by then, so spawning has
 * to come first.
 */
#include "game/mechanics/effects/Effect_MoveObjectsOnPath.h"

#include "engine/physics/Rigidbody.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/MechanicsWorld.h"
#include "game/mechanics/components/EffectMovePath.h"

namespace pitfold {

REGISTER_TYPE(Effect_MoveObjectsOnPath);

void Effect_MoveObjectsOnPath::Describe(Fields& fields) {
    fields("_settings", _settings);
    fields("_movePathEffectReference", _movePathEffectReference, Mark::Optional);
    fields("_globalSpeed", _globalSpeed);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_target", _target, Mark::Optional);
}

void Effect_MoveObjectsOnPath::ApplySettings(MovingTracksSettings settings) {
    _settings = std::move(settings);
    if (_settings.CalculateTotalDuration() == 0) _settings.Derive(_globalSpeed);
    if (_settings._objectsToMove.empty() && _settings._objectCount > 0)
        Log::Error("A moving track has riders, but no kind of item for them.");
    // Emptied first, so that applying settings again does not add to the old counts.
    _additionalSpawnedItems.clear();
    for (const ObjectToMove& rider : _settings.Riders())
        ++_additionalSpawnedItems[rider.ObjectName];
}

Vec3 Effect_MoveObjectsOnPath::WorldPoint(const MovingTrackWaypoint& waypoint) {
    // Remembered at the first use that finds a target, so the track stays put even if the target
    // moves later. Without one, the waypoints count from the origin.
    if (!_initialTargetPosition && _target) _initialTargetPosition = _target->Position();
    return _initialTargetPosition.value_or(Vec3()) + Math::Flat(waypoint.Position);
}

Task<> Effect_MoveObjectsOnPath::SpawnItems() {
    const Vec3 start = WorldPoint(_settings._waypoints.empty() ? MovingTrackWaypoint() : _settings._waypoints.front());
    for (const ObjectToMove& kind : _settings.Riders()) {
        const Ref<FallingItem> item =
            co_await LevelManager::Instance()->SpawnItem(kind.ObjectName, start, {1, 0, 0, 0});
        item->GetNode()->SetName(fmt::format("MovedItem_{}", _riders.size()));
        // Riders are staggered by their index: a delay of 0.5 puts them at 0, 0.5 and 1 seconds,
        // so the last one spawned leads on the way out.
        _riders.push_back({item, kind.RotationOffset, _settings._objectDelay * float(_riders.size())});
    }
    _totalDuration = _settings.CalculateTotalDuration();
    // A tick of zero puts the riders in their places without advancing them.
    Tick(0);
}

void Effect_MoveObjectsOnPath::Start(Ref<EffectController>) {
    if (std::exchange(_hasStarted, true)) return;
    for (size_t i = 0; i < _riders.size(); ++i) {
        const Ref<FallingItem> item = _riders[i].Item;
        if (!item) continue;
        item->StartAsKinematic = true;
        item->Rigidbody()->SetKinematic(true);
        // The index stays valid because LetGo empties an entry and does not erase it.
        item->OnWakeUp.Subscribe(this, [this, i] { LetGo(i); });
    }
    if (_movePathEffectReference)
        _movePathEffectReference->SetupPath(_settings._waypoints, _settings.IsCycle(), _settings.IsCircle());
}

bool Effect_MoveObjectsOnPath::Tick(float deltaTime) {
    if (_settings._waypoints.empty()) return false;
    const auto hasRunOut = [this](const Rider& rider) {
        return rider.Item && (rider.Timer < 0 || rider.Timer > _totalDuration);
    };
    if (!_settings.IsCycle() && std::ranges::any_of(_riders, hasRunOut)) ReverseAllTimers();

    for (Rider& rider : _riders) {
        if (!rider.Item) continue;
        // Wrapped before placing, since the previous tick may have moved the timer past the end.
        if (_settings.IsCycle())
            rider.Timer = Math::Repeat(rider.Timer, _totalDuration);
        else
            _pingPongRotationTimer += deltaTime;
        Place(rider);
        rider.Timer += _isReversed ? -deltaTime : deltaTime;
    }
    return true;
}

void Effect_MoveObjectsOnPath::Place(const Rider& rider) {
    const std::vector<MovingTrackWaypoint>& points = _settings._waypoints;
    // A cycle has one more segment than an open track, from the last point back to the first. A
    // single point on an open track, or a track without duration, leaves no segment, and the
    // riders stay at the first point.
    const size_t segments = _totalDuration <= 0 ? 0 : _settings.IsCycle() ? points.size() : points.size() - 1;
    if (segments == 0) return MoveItem(rider, WorldPoint(points[0]), WorldPoint(points[0]), 0);

    float time = rider.Timer;
    size_t segment = 0;
    // A waypoint's duration is the time taken to reach it from the one before. With 2 and 3 for
    // the second and third points, a timer of 4 leaves 4 - 2 = 2 in the second segment, a progress
    // of 2/3.
    while (segment + 1 < segments && time >= points[segment + 1].Duration)
        time -= points[++segment].Duration;
    const MovingTrackWaypoint& to = points[(segment + 1) % points.size()];
    MoveItem(rider, WorldPoint(points[segment]), WorldPoint(to), Math::InverseLerp(0, to.Duration, time));
}

void Effect_MoveObjectsOnPath::MoveItem(const Rider& rider, Vec3 from, Vec3 to, float progress) const {
    Node& node = *rider.Item->GetNode();
    const Quat yaw = Math::Euler(0, rider.RotationOffset, 0);
    node.SetPosition(Math::Lerp(from, to, progress));
    if (!_settings._lookAtNextWaypoint) return node.SetRotation(yaw);

    const Vec3 heading = _isReversed ? from - to : to - from;
    const float blend = _settings.IsCycle() ? progress : _pingPongRotationTimer;
    // Turns from the present rotation, so the item eases round over several ticks. Points closer
    // than about 0.03 give no usable heading, and the rotation is kept.
    if (Math::SquaredLength(heading) > 0.001f)
        node.SetRotation(Math::Slerp(node.Rotation(), Math::LookRotation(heading) * yaw, blend * _rotationSpeed));
}

/// The whole row turns together, and closes the gaps that were left in it.
void Effect_MoveObjectsOnPath::ReverseAllTimers() {
    _isReversed = !_isReversed;
    const auto count = std::ranges::count_if(_riders, [](const Rider& rider) { return bool(rider.Item); });
    const float rowLength = _settings._objectDelay * float(count - 1);
    // With a duration of 10, a delay of 1 and three riders, the timers become 8, 9 and 10 for the
    // way back, and 0, 1 and 2 for the next way out. If one rider is gone, the way back starts
    // with 9 and 10.
    float timer = _isReversed ? _totalDuration - rowLength : 0;
    for (Rider& rider : _riders)
        if (rider.Item) rider.Timer = std::exchange(timer, timer + _settings._objectDelay);
    _pingPongRotationTimer = 0;
}

void Effect_MoveObjectsOnPath::LetGo(size_t index) {
    constexpr float ThrowSpeed = 7;
    // Emptied before anything else, so that Tick no longer places the item, even if it is not
    // thrown below.
    const Ref<FallingItem> item = std::exchange(_riders[index].Item, {});
    const Ref<Hole> hole = MechanicsWorld::LocalHole();
    // With an activation level of 3, items up to level 4 are thrown towards the hole; higher ones
    // and malus items are just released.
    if (!item || !hole || item->IsMalusItem() || item->Level() > hole->ActivationLevel() + 1) return;
    const Vec3 towardsHole = Math::Flat(MechanicsWorld::DirectionToHole(item->Position()));
    item->Rigidbody()->AddForce(towardsHole * ThrowSpeed + Math::Up, ForceMode::VelocityChange);
}

} // namespace pitfold
