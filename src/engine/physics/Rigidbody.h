#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

namespace physics {
class Actor;
class Simulation;
} // namespace physics

/// `Force` and `Acceleration` act over the next step, the others at once; `Force` and `Impulse` are divided by the
/// mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)

/// Every mode but `Discrete` sweeps a fast body of one collider, so that it cannot pass through a thin one.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
ENUM_NAMES(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)

/// World axes along or about which a body may not move. Combine with `|`; in content, "freeze" is a list of names.
enum class Freeze {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    Position = 7,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    Rotation = 56,
    All = 63,
};
ENUM_NAMES(Freeze, None, PositionX, PositionY, PositionZ, Position, RotationX, RotationY, RotationZ, Rotation, All)
constexpr Freeze operator|(Freeze a, Freeze b) {
    return Freeze(int(a) | int(b));
}

/// Lets physics move its node, with the colliders at and below it. A kinematic body goes only where it is put, pushes
/// what is in its way, and costs nothing while it lies still. Moving the node moves the body.
///
/// In content: "mass", "kinematic", "useGravity", "drag", "angularDrag", "interpolate", "collisionDetection", "freeze"
/// and "centerOfMass". Every setter also works while the node is inactive.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    void Describe(Fields& fields) override;

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool UsesGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag; }
    /// Whether the node glides between the last two steps, instead of jumping at each.
    bool Interpolates() const { return _interpolate; }
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    Freeze Constraints() const;
    void SetConstraints(Freeze constraints);
    /// From the node's origin, along its axes, unscaled. Unless it is set, the middle of the colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(std::optional<Vec3> center);
    Vec3 WorldCenterOfMass() const { return Position() + Rotation() * CenterOfMass(); }

    /// Where the last step left the body; an interpolated node lags behind this.
    Vec3 Position() const;
    Quat Rotation() const;
    /// These put the body and its node there at once.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// These take a kinematic body there during the next step; any other is put there at once.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// Zero for a kinematic body, which also ignores the setters and forces. Turning is in radians a second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Away from `origin` (lowered by `upwards`), fading to nothing at `radius`.
    void AddExplosionForce(float force, Vec3 origin, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

private:
    friend class physics::Actor;
    friend class physics::Simulation;

    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
    /// Null unless the body is in the simulation and not kinematic.
    physics::Actor* DynamicActor() const;
    /// Null unless the body is in the simulation.
    physics::Actor* SyncedActor() const;
    void SettingsChanged();

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _kinematic = false;
    bool _useGravity = true;
    bool _interpolate = false;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    std::vector<Freeze> _frozen;
    std::optional<Vec3> _centerOfMass;
    physics::Actor* _actor = nullptr;
};

} // namespace pitfold
