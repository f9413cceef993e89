/*
 * Passes a body's settings, poses, velocities and forces on to its `Actor`, which holds the Bullet
 * body. Settings are kept in the fields and the actor is told when they change. Calls that read or
 * move the body go through `SyncedActor`, and those about velocity, force and sleep through
 * `DynamicActor`, which is null for a kinematic body. Without an actor, poses are read from and
 * written to the node, and velocities and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/simulation/Simulation.h"

namespace pitfold {

using physics::Actor;
using physics::FromBullet;
using physics::Simulation;
using physics::ToBullet;

namespace {

// The other two modes change the velocity at once.
bool ActsOverStep(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Acceleration;
}
bool IgnoresMass(ForceMode mode) {
    return mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
}

} // namespace

REGISTER_TYPE(Rigidbody);

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(Fields& fields) {
    fields("mass", _mass);
    fields("kinematic", _kinematic);
    fields("useGravity", _useGravity);
    fields("drag", _drag);
    fields("angularDrag", _angularDrag);
    fields("interpolate", _interpolate);
    fields("collisionDetection", _collisionDetection);
    fields("freeze", _frozen);
    fields("centerOfMass", _centerOfMass);
}

void Rigidbody::OnEnable() {
    Simulation::Get().Add(*this);
}
void Rigidbody::OnDisable() {
    Simulation::Get().Remove(*this);
}

void Rigidbody::OnPoseChanged() {
    if (_actor) _actor->NodeMoved();
}

// Returns `_actor` itself, brought up to date, or null. Callers test this result and then use
// `_actor` directly.
Actor* Rigidbody::SyncedActor() const {
    if (_actor) Simulation::Get().Sync(*_actor);
    return _actor;
}

Actor* Rigidbody::DynamicActor() const {
    return _kinematic ? nullptr : SyncedActor();
}

void Rigidbody::SettingsChanged() {
    if (_actor) _actor->SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // The field takes the value whether or not there is an actor; only a real change is passed on.
    // The setters below do the same.
    if (std::exchange(_kinematic, kinematic) != kinematic) SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (std::exchange(_useGravity, useGravity) != useGravity) SettingsChanged();
}

void Rigidbody::SetMass(float mass) {
    if (std::exchange(_mass, mass) != mass) SettingsChanged();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    if (std::exchange(_collisionDetection, mode) != mode) SettingsChanged();
}

Freeze Rigidbody::Constraints() const {
    // Content may list several flags, which are joined here into one; `SetConstraints` replaces
    // the list with a single joined value.
    return std::accumulate(_frozen.begin(), _frozen.end(), Freeze::None, std::bit_or());
}

void Rigidbody::SetConstraints(Freeze constraints) {
    _frozen = {constraints};
    SettingsChanged();
}

Vec3 Rigidbody::CenterOfMass() const {
    // Without an actor, only a centre that was set is known, and zero is returned if none was.
    return SyncedActor() ? _actor->CenterOfMass() : _centerOfMass.value_or(Vec3());
}

void Rigidbody::SetCenterOfMass(std::optional<Vec3> center) {
    // An empty value passes, and takes back a centre set earlier.
    if (center && !Math::IsFinite(*center)) return;
    _centerOfMass = center;
    if (_actor) _actor->LayoutChanged();
}

Vec3 Rigidbody::Position() const {
    return SyncedActor() ? _actor->CurrentPose().Position : GetNode()->Position();
}
Quat Rigidbody::Rotation() const {
    return SyncedActor() ? _actor->CurrentPose().Rotation : GetNode()->Rotation();
}

void Rigidbody::SetPosition(Vec3 position) {
    if (!Math::IsFinite(position)) return;
    // A teleport takes a whole pose, so the present rotation is handed back unchanged.
    SyncedActor() ? _actor->Teleport({position, _actor->CurrentPose().Rotation}) : GetNode()->SetPosition(position);
}

void Rigidbody::SetRotation(Quat rotation) {
    if (!Math::IsFinite(rotation)) return;
    SyncedActor() ? _actor->Teleport({_actor->CurrentPose().Position, rotation}) : GetNode()->SetRotation(rotation);
}

void Rigidbody::MovePosition(Vec3 position) {
    // Only a kinematic body with an actor gets a destination; any other is placed there at once.
    // Position and rotation are set separately in the destination, so a call to each combines into
    // one move.
    if (!_kinematic || !SyncedActor()) return SetPosition(position);
    if (Math::IsFinite(position)) _actor->Destination().Position = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!_kinematic || !SyncedActor()) return SetRotation(rotation);
    // Normalised, since only a quaternion of length 1 is a pure rotation.
    if (Math::IsFinite(rotation)) _actor->Destination().Rotation = glm::normalize(rotation);
}

Vec3 Rigidbody::Velocity() const {
    return DynamicActor() ? FromBullet(_actor->Body().getLinearVelocity()) : Vec3();
}

Vec3 Rigidbody::AngularVelocity() const {
    return DynamicActor() ? FromBullet(_actor->Body().getAngularVelocity()) : Vec3();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!DynamicActor() || !Math::IsFinite(velocity)) return;
    // Setting a velocity of zero does not wake a sleeping body.
    if (velocity != Vec3()) WakeUp();
    _actor->Body().setLinearVelocity(ToBullet(velocity));
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!DynamicActor() || !Math::IsFinite(velocity)) return;
    if (velocity != Vec3()) WakeUp();
    _actor->Body().setAngularVelocity(ToBullet(velocity));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // A force of zero returns before the wake-up, so calling this at every step with nothing to
    // add lets the body sleep.
    if (!DynamicActor() || !Math::IsFinite(force) || force == Vec3()) return;
    WakeUp();
    btRigidBody& body = _actor->Body();
    // Bullet divides by the mass, so the modes that ignore it multiply by it first: an
    // acceleration of 3 on a mass of 2 goes in as a force of 6 and comes out as 3.
    btVector3 scaled = ToBullet(force) * (IgnoresMass(mode) ? body.getMass() : 1);
    ActsOverStep(mode) ? body.applyCentralForce(scaled) : body.applyCentralImpulse(scaled);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!DynamicActor()) return;
    AddForce(force, mode);
    // The lever arm crossed with the force: (0, 0, 2) applied at (1, 0, 0) from the centre of mass
    // gives (0, -2, 0). A force through the centre gives zero, which `AddTorque` drops.
    Vec3 torque =
        glm::cross(position - WorldCenterOfMass(), force) * (IgnoresMass(mode) ? _actor->Body().getMass() : 1);
    // The mass is already in the torque, so it goes on in a mode that does not scale it again;
    // `AddTorque` would otherwise multiply by the inertia as well.
    AddTorque(torque, ActsOverStep(mode) ? ForceMode::Force : ForceMode::Impulse);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!DynamicActor() || !Math::IsFinite(torque) || torque == Vec3()) return;
    WakeUp();
    btRigidBody& body = _actor->Body();
    // For turning, the inertia takes the place of the mass. Bullet keeps its inverse, which is
    // inverted back to turn an angular acceleration into a torque.
    btVector3 scaled =
        IgnoresMass(mode) ? body.getInvInertiaTensorWorld().inverse() * ToBullet(torque) : ToBullet(torque);
    ActsOverStep(mode) ? body.applyTorque(scaled) : body.applyTorqueImpulse(scaled);
}

void Rigidbody::AddExplosionForce(float force, Vec3 origin, float radius, float upwards, ForceMode mode) {
    Vec3 away = WorldCenterOfMass() - origin;
    // Falls off evenly with distance: at 1 from the origin with a radius of 4 the share is 0.75,
    // and from 4 on it is 0. A radius of 0 or less gives the full force at any distance.
    float share = radius > 0 ? Math::Clamp01(1 - glm::length(away) / radius) : 1;
    // `upwards` tilts only the direction; the share was measured without it. The force acts at the
    // centre of mass, so it adds no spin.
    AddForce(Math::Normalized(away + Math::Up * upwards) * force * share, mode);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic or disabled body counts as asleep.
    return !DynamicActor() || _actor->IsAsleep();
}

void Rigidbody::WakeUp() {
    if (!DynamicActor()) return;
    _actor->Wake();
    _actor->Sync();
}

void Rigidbody::Sleep() {
    if (DynamicActor()) _actor->Sleep();
}

} // namespace pitfold
