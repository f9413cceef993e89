#pragma once

#include <atomic>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/simulation/Broadphase.h"
#include "engine/physics/simulation/Part.h"

namespace pitfold::physics {

/// One body of the simulation: a `Rigidbody` with its colliders, or a collider that has none. Changes to the scene only
/// mark it stale; `Sync` then catches up with all of them at once.
class Actor {
public:
    Actor(Simulation& simulation, Node& node, Rigidbody* settings);
    ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    static Actor& Of(const btCollisionObject& body) { return *static_cast<Actor*>(body.getUserPointer()); }
    static Actor& Of(const btBroadphaseProxy& proxy) {
        return Of(*static_cast<btCollisionObject*>(proxy.m_clientObject));
    }

    Part& AddPart(Collider& collider, uint64_t serial);
    void RemovePart(Part& part);
    const std::vector<std::unique_ptr<Part>>& Parts() const { return _parts; }
    /// The collider of the piece that a contact names.
    Ref<Collider> ColliderOfPiece(int index) const;

    void MarkStale();
    void NodeMoved();
    void SettingsChanged();
    /// A part came or went, or the centre of mass was set.
    void LayoutChanged();
    void Sync();

    /// Where the node would be if it were not interpolated.
    const Pose& CurrentPose() const { return _pose; }
    const btTransform& Frame() const { return _frame; }
    Vec3 CenterOfMass() const { return _centerOfMass; }
    void Teleport(const Pose& pose);
    /// Where a kinematic body is to go in the next step.
    Pose& Destination();
    void IgnoreCollision(Actor& other, bool ignore);

    /// A dynamic body that lies still is parked like a kinematic one, until it is woken or something moves beside it.
    /// Bullet's own sleep goes by whole heaps, so that one rolling item would keep hundreds awake.
    void Wake();
    /// What waking does to a body that is awake. Several threads may do it to one actor at once, while nothing else
    /// uses the actor.
    void PutOffSleep() { std::atomic_ref(_stillSeconds).store(0, std::memory_order_relaxed); }
    void Sleep();
    bool IsAsleep() const { return _asleep; }
    /// It went too fast to sleep in the last step, or was moved.
    bool IsLively() const { return _dynamic ? _lively : _movedThisStep; }

    void BeforeStep(float seconds);
    void AfterStep(float seconds);
    void Interpolate(float fraction);
    /// Whether steps may leave it alone from now on.
    bool CanBeParked() const {
        return (!_dynamic || _asleep) && !_pushed && !_movedThisStep && !_destination && !_nodeLags;
    }
    void Park();

    btRigidBody& Body() { return _body; }
    Node& GetNode() const { return _node; }
    Rigidbody* Settings() const { return _settings; }
    bool IsDynamic() const { return _dynamic; }
    /// A dynamic body with no solid piece and no joint meets nothing, so it only falls and turns.
    bool IsAdrift() const { return !_body.isStaticOrKinematicObject() && _pieceColliders.empty() && Joints == 0; }
    Vec3 VelocityBeforeStep() const { return _velocityBeforeStep; }
    /// These only ever go up, so a sum of them tells whether any has changed.
    uint32_t Changes() const { return _changes; }
    uint32_t TimesTurnedDynamic() const { return _timesTurnedDynamic; }

    /// Its places in the simulation's lists.
    size_t IndexInAll = 0;
    std::optional<size_t> IndexInStale;
    std::optional<size_t> IndexInMoving;
    /// The joints whose constraints hold it.
    int Joints = 0;

private:
    bool SyncPose();
    /// Tells whether the shapes changed and, when every part grew or shrank alike, by how much.
    bool SyncShapes(std::optional<float>& growth);
    /// What a growth by that factor did to the points of the body's frame, given where its centre of mass was.
    std::optional<Broadphase::Growth> GrowthOf(std::optional<float> factor, Vec3 centerBefore) const;
    bool SyncLayers();
    bool Assemble();
    void ApplySettings();
    void PlaceBody();
    void UpdateProxy();
    void DriveKinematic(float seconds);
    void Restrain(float seconds);
    /// Returns the body's rotation, as Bullet works it out from the frame, which is slow to do twice.
    btQuaternion ReadBody();
    void TrackRest(float seconds, const btQuaternion& rotation);
    void RestAt(const btTransform& frame, const btQuaternion& rotation);
    void Show(const Pose& pose);

    Simulation& _simulation;
    Node& _node;
    Rigidbody* _settings;
    btRigidBody _body;
    std::vector<std::unique_ptr<Part>> _parts;
    /// Null when the body's shape is a single piece, or nothing.
    std::unique_ptr<btCollisionShape> _compound;
    std::vector<Ref<Collider>> _pieceColliders;
    /// The kind of the body's shape, then those of its pieces, as last assembled.
    std::vector<int> _shapeKinds;
    std::vector<Actor*> _ignored;

    Pose _pose;
    btTransform _frame;
    Pose _poseBeforeStep;
    /// The node's pose as last read or written; any other is somebody's doing.
    Pose _shown;
    std::optional<Pose> _destination;
    Vec3 _centerOfMass;
    Vec3 _velocityBeforeStep;
    /// Where the body last came to rest, if it is awake.
    std::optional<btTransform> _rest;
    btQuaternion _restRotation;
    int64_t _stepsAtCreation;
    uint32_t _changes = 0;
    uint32_t _timesTurnedDynamic = 0;
    float _stillSeconds = 0;
    bool _dynamic = false;
    bool _asleep = false;
    bool _lively = false;
    bool _partsChanged = true;
    bool _settingsChanged = true;
    bool _nodeMoved = true;
    bool _stale = false;
    bool _pushed = false;
    bool _movedThisStep = false;
    bool _nodeLags = false;
};

} // namespace pitfold::physics
