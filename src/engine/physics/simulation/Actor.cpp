#include "engine/physics/simulation/Actor.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/simulation/Simulation.h"

namespace pitfold::physics {
namespace {

constexpr float MaxSpeed = 200;
constexpr float MaxTurnRate = 12;
constexpr float SmallestMass = 1e-4f;
/// A kinematic body that was put further than it could have gone at this speed has jumped, and pushes nothing.
constexpr float JumpSpeed = 100;
/// The part of a body's thickness that is swept when it goes fast.
constexpr float SweptCore = 0.3f;
/// A heap that gravity presses together never stops creeping, so a body with weight may sleep at this many times the
/// usual speed.
constexpr float RestingTremble = 2;
constexpr float SecondsStillBeforeSleep = 0.3f;
/// A typical item rolls at this many radians for each unit that it travels.
constexpr float TurnRatePerSpeed = 3;
/// Drag alone never quite stops a rolling body, so it also brakes as if the body turned this much faster.
constexpr float RollingResistance = 4;

btCollisionShape* NoShape() {
    static btEmptyShape shape;
    return &shape;
}

btVector3 FreeAxes(Freeze frozen, Freeze firstAxis) {
    auto free = [&](int axis) { return (int(frozen) & int(firstAxis) << axis) == 0 ? 1.0f : 0.0f; };
    return {free(0), free(1), free(2)};
}

btVector3 Slowed(const btVector3& velocity, float drag, float seconds, float limit) {
    return ToBullet(Math::ClampLength(FromBullet(velocity) * Math::Clamp01(1 - drag * seconds), limit));
}

} // namespace

Actor::Actor(Simulation& simulation, Node& node, Rigidbody* settings)
    : _simulation(simulation),
      _node(node),
      _settings(settings),
      _body(0, nullptr, NoShape()),
      _pose(Pose::Of(node)),
      _poseBeforeStep(_pose),
      _shown(_pose),
      _stepsAtCreation(simulation.StepCount()) {
    _body.setUserPointer(this);
    _body.setFlags(0);
    Park();
    PlaceBody();
    MarkStale();
}

Actor::~Actor() {
    while (!_ignored.empty())
        IgnoreCollision(*_ignored.back(), false);
    if (btBroadphaseProxy* proxy = _body.getBroadphaseHandle())
        _simulation.Pairs().destroyProxy(proxy, _simulation.World().getDispatcher());
}

Part& Actor::AddPart(Collider& collider, uint64_t serial) {
    LayoutChanged();
    return *_parts.emplace_back(std::make_unique<Part>(&collider, this, serial));
}

void Actor::RemovePart(Part& part) {
    _body.setCollisionShape(NoShape());
    _compound.reset();
    std::erase_if(_parts, [&](const auto& own) { return own.get() == &part; });
    LayoutChanged();
}

Ref<Collider> Actor::ColliderOfPiece(int index) const {
    if (_pieceColliders.empty()) return {};
    return _pieceColliders[_compound ? Math::Clamp(index, 0, int(_pieceColliders.size()) - 1) : 0];
}

void Actor::MarkStale() {
    _stale = true;
    _simulation.ListAsStale(*this);
}

void Actor::NodeMoved() {
    // While the simulation moves a node, only the kinematic bodies below it are carried along.
    Actor* mover = _simulation.ActorBeingShown;
    if (mover == this || (mover && _dynamic)) return;
    _nodeMoved = true;
    MarkStale();
}

void Actor::SettingsChanged() {
    _settingsChanged = true;
    MarkStale();
}

void Actor::LayoutChanged() {
    _partsChanged = true;
    MarkStale();
}

void Actor::Sync() {
    if (!std::exchange(_stale, false)) return;
    bool moved = _nodeMoved && SyncPose();
    const bool partsChanged = _partsChanged;
    const Vec3 centerBefore = _centerOfMass;
    std::optional<float> factor;
    bool reshaped = SyncShapes(factor);
    bool wasDynamic = _dynamic;
    _nodeMoved = false;
    // The same parts, only grown, shrunk or shifted, and with pieces of the same kinds: the tests that Bullet chose for
    // the body's pairs still suit it. Their contacts lie where the old pieces were, so they grow with the pieces when
    // all grew alike, and go otherwise. A magnet shrinks the hundreds of items that it holds a little in every step,
    // and finding all their contacts afresh each time costs more than the rest of their reshaping.
    const bool regrown = reshaped && Assemble() && !partsChanged;
    if (std::exchange(_settingsChanged, false) || reshaped) ApplySettings();
    if (moved || reshaped) PlaceBody();

    btBroadphaseProxy* proxy = _body.getBroadphaseHandle();
    if (!proxy) UpdateProxy();
    bool refiltered = SyncLayers();
    if (proxy && ((reshaped && !regrown) || refiltered || _dynamic != wasDynamic))
        _simulation.Pairs().Reset(proxy);
    else if (proxy && regrown)
        _simulation.Pairs().Regrow(proxy, _simulation.ContactsDue ? std::nullopt : GrowthOf(factor, centerBefore));
    if (proxy && (moved || reshaped)) UpdateProxy();
    if (!moved && !reshaped && !refiltered) return;
    if (_asleep) ApplySettings();
    _stillSeconds = 0;
    if (proxy && _dynamic) _simulation.Pairs().Disturb(proxy);
}

bool Actor::SyncPose() {
    Pose actual = Pose::Of(_node);
    bool shifted = !Same(actual.Position, _shown.Position);
    bool turned = !Same(actual.Rotation, _shown.Rotation);
    if ((!shifted && !turned) || !Math::IsFinite(actual.Position) || !Math::IsFinite(actual.Rotation)) return false;

    _shown = actual;
    if (shifted) _pose.Position = actual.Position;
    if (turned) _pose.Rotation = actual.Rotation;
    if (_dynamic || _simulation.StepCount() == _stepsAtCreation) {
        _poseBeforeStep = _pose;
    } else {
        if (!std::exchange(_pushed, true)) _poseBeforeStep = Pose::Of(_frame);
        _nodeLags = false;
        _simulation.ListAsMoving(*this);
    }
    return true;
}

std::optional<Broadphase::Growth> Actor::GrowthOf(std::optional<float> factor, Vec3 centerBefore) const {
    // A point p of the body's frame lay at p + centre from the node, and lies at (p + old centre) * factor - new
    // centre.
    if (!factor) return {};
    return Broadphase::Growth{*factor, ToBullet(centerBefore * *factor - _centerOfMass)};
}

bool Actor::SyncShapes(std::optional<float>& growth) {
    bool changed = std::exchange(_partsChanged, false);
    // Every part, changed or not, has to have grown by one factor about the body's node, in every direction.
    growth.reset();
    bool alike = true;
    for (const auto& part : _parts) {
        const Node& node = *part->Source->GetNode();
        Pose offset = &node == &_node ? Pose() : Pose::Of(node).RelativeTo(Pose::Of(_node));
        Vec3 scale = node.WorldScale();
        const bool restyled = std::exchange(part->ShapeIsStale, false);
        bool resized = restyled || !Same(scale, part->Scale);
        const float factor = part->Scale.x != 0 ? scale.x / part->Scale.x : 0;
        alike = alike && !restyled && factor > 0 && Same(scale, part->Scale * factor) &&
                Same(offset.Position, part->Offset.Position * factor) && Same(offset.Rotation, part->Offset.Rotation) &&
                (!growth || Math::Approximately(*growth, factor));
        if (!growth) growth = factor;
        if (!resized && Same(offset.Position, part->Offset.Position) && Same(offset.Rotation, part->Offset.Rotation))
            continue;
        if (resized) part->Shape = Geometry(*part->Source);
        part->Offset = offset;
        part->Scale = scale;
        changed = true;
    }
    if (!alike) growth.reset();
    return changed;
}

bool Actor::SyncLayers() {
    bool changed = false;
    uint32_t layers = 0;
    uint32_t collidesWith = 0;
    for (const auto& part : _parts) {
        int layer = part->Source->Layer();
        changed |= std::exchange(part->Layer, layer) != layer;
        if (part->IsTrigger) continue;
        for (const Geometry::Piece& piece : part->Shape.Pieces()) {
            piece.Shape->setUserIndex(layer);
            layers |= 1u << layer;
            collidesWith |= _simulation.LayerMatrix[layer].Bits;
        }
    }
    btBroadphaseProxy& proxy = *_body.getBroadphaseHandle();
    proxy.m_collisionFilterGroup = int(layers);
    return std::exchange(proxy.m_collisionFilterMask, int(collidesWith)) != int(collidesWith) || changed;
}

/// Bullet turns a body about its origin, so the pieces are laid out around the centre of mass. Returns whether the
/// body's shape is of the same kind as before, and so are its pieces, one by one.
bool Actor::Assemble() {
    std::vector<std::pair<btConvexShape*, btTransform>> pieces;
    btVector3 moment(0, 0, 0);
    float volume = 0;
    _pieceColliders.clear();
    for (const auto& part : _parts) {
        if (part->IsTrigger) continue;
        for (const Geometry::Piece& piece : part->Shape.Pieces()) {
            pieces.emplace_back(piece.Shape.get(), part->Offset.Transform() * piece.Local);
            moment += pieces.back().second.getOrigin() * piece.Volume;
            volume += piece.Volume;
            _pieceColliders.emplace_back(part->Source);
        }
    }
    _centerOfMass = volume > 0 ? FromBullet(moment / volume) : Vec3();
    if (_settings && _settings->_centerOfMass) _centerOfMass = *_settings->_centerOfMass;
    _simulation.Joints().Loosen(*this);

    _compound.reset();
    Pose first = pieces.empty() ? Pose() : Pose::Of(pieces.front().second);
    if (pieces.empty()) {
        _body.setCollisionShape(NoShape());
    } else if (pieces.size() == 1 && Same(first.Position, _centerOfMass) && Same(first.Rotation, Pose().Rotation)) {
        _body.setCollisionShape(pieces.front().first);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(pieces.size()));
        for (auto& [shape, transform] : pieces) {
            transform.getOrigin() -= ToBullet(_centerOfMass);
            compound->addChildShape(transform, shape);
        }
        _compound = std::move(compound);
        _body.setCollisionShape(_compound.get());
    }

    std::vector<int> kinds{_body.getCollisionShape()->getShapeType()};
    for (const auto& piece : pieces)
        kinds.push_back(piece.first->getShapeType());
    const bool sameKinds = kinds == _shapeKinds;
    _shapeKinds = std::move(kinds);
    return sameKinds;
}

void Actor::ApplySettings() {
    const PhysicsMaterial usual;
    Ref<Collider> firstSolid = ColliderOfPiece(0);
    const PhysicsMaterial* surface = firstSolid ? firstSolid->SurfaceMaterial().Get() : nullptr;
    _body.setFriction(std::max((surface ? surface : &usual)->Friction, 0.0f));
    _body.setRestitution((surface ? surface : &usual)->Bounciness);

    bool wasDynamic = std::exchange(_dynamic, _settings && !_settings->_kinematic);
    if (_dynamic != wasDynamic) {
        _timesTurnedDynamic += _dynamic;
        _destination.reset();
        _pushed = false;
        _poseBeforeStep = _pose;
        _body.clearForces();
        Park();
    }
    _asleep = false;
    _stillSeconds = 0;
    _rest.reset();
    if (!_dynamic) return;

    float mass = Math::Clamp(_settings->_mass, SmallestMass, 1 / SmallestMass / SmallestMass);
    btVector3 inertia(mass, mass, mass);
    btVector3 min(0, 0, 0);
    btVector3 max(0, 0, 0);
    if (!_pieceColliders.empty()) {
        _body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        _body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    }
    _body.setCollisionFlags(btCollisionObject::CF_DYNAMIC_OBJECT);
    _body.setMassProps(mass, inertia);
    _body.updateInertiaTensor();
    _body.setLinearFactor(FreeAxes(_settings->Constraints(), Freeze::PositionX));
    _body.setAngularFactor(FreeAxes(_settings->Constraints(), Freeze::RotationX));

    float thickness = (max - min)[(max - min).minAxis()];
    bool swept = _settings->_collisionDetection != CollisionDetectionMode::Discrete;
    _body.setCcdMotionThreshold(swept ? thickness / 2 : 0);
    _body.setCcdSweptSphereRadius(thickness * SweptCore);
    _body.forceActivationState(DISABLE_DEACTIVATION);
    _simulation.ListAsMoving(*this);
}

void Actor::Park() {
    _body.setMassProps(0, {0, 0, 0});
    _body.updateInertiaTensor();
    _body.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    _body.setLinearVelocity({0, 0, 0});
    _body.setAngularVelocity({0, 0, 0});
    _body.forceActivationState(ISLAND_SLEEPING);
    _body.setIslandTag(-1);
    _body.setCompanionId(-1);
    _velocityBeforeStep = {};
}

void Actor::PlaceBody() {
    _frame = _pose.Transform();
    _body.setCenterOfMassTransform(btTransform(_frame.getBasis(), _frame * ToBullet(_centerOfMass)));
}

void Actor::UpdateProxy() {
    ++_changes;
    if (_parts.empty() && _body.getBroadphaseHandle()) return _simulation.Pairs().Withdraw(_body.getBroadphaseHandle());
    std::optional<Bounds> all;
    for (const auto& part : _parts) {
        Bounds bounds = part->Shape.BoundsAt(part->Frame());
        all ? all->Encapsulate(bounds) : void(all = bounds);
    }
    if (!all || !Math::IsFinite(all->Size())) all = Bounds{_pose.Position, {}};

    btVector3 min = ToBullet(all->Min());
    btVector3 max = ToBullet(all->Max());
    if (btBroadphaseProxy* proxy = _body.getBroadphaseHandle())
        _simulation.Pairs().setAabb(proxy, min, max, nullptr);
    else
        _body.setBroadphaseHandle(_simulation.Pairs().createProxy(min, max, 0, &_body, 0, 0, nullptr));
}

void Actor::Teleport(const Pose& pose) {
    // The node may lag behind the body; from here on the two agree.
    _node.SetPose(pose.Position, pose.Rotation);
    _shown = _pose;
    _nodeMoved = true;
    MarkStale();
}

Pose& Actor::Destination() {
    _simulation.ListAsMoving(*this);
    return _destination ? *_destination : _destination.emplace(_pose);
}

void Actor::IgnoreCollision(Actor& other, bool ignore) {
    if (&other == this || (std::ranges::count(_ignored, &other) > 0) == ignore) return;
    for (auto [a, b] : {std::pair(this, &other), std::pair(&other, this)}) {
        a->_body.setIgnoreCollisionCheck(&b->_body, ignore);
        ignore ? a->_ignored.push_back(b) : void(std::erase(a->_ignored, b));
        if (btBroadphaseProxy* proxy = a->_body.getBroadphaseHandle()) _simulation.Pairs().Reset(proxy);
    }
}

void Actor::Wake() {
    _stillSeconds = 0;
    if (_asleep) SettingsChanged();
}

void Actor::Sleep() {
    _asleep = true;
    _lively = _movedThisStep = false;
    Park();
}

void Actor::BeforeStep(float seconds) {
    if (!_dynamic) return DriveKinematic(seconds);
    _poseBeforeStep = _pose;
    if (_asleep) return;
    if (!_rest) RestAt(_body.getWorldTransform(), _body.getWorldTransform().getRotation());
    _body.setGravity(ToBullet(_settings->_useGravity ? _simulation.Gravity : Vec3()));
    Restrain(seconds);
    _velocityBeforeStep = FromBullet(_body.getLinearVelocity());
}

void Actor::Restrain(float seconds) {
    btVector3 velocity = _body.getLinearVelocity() * _body.getLinearFactor();
    btVector3 turning = _body.getAngularVelocity() * _body.getAngularFactor();
    const float braking = RollingResistance * _settings->_angularDrag * seconds;
    turning = ToBullet(Math::MoveTowards(FromBullet(turning), Vec3(0), braking));
    _body.setLinearVelocity(Slowed(velocity, _settings->_drag, seconds, MaxSpeed));
    _body.setAngularVelocity(Slowed(turning, _settings->_angularDrag, seconds, MaxTurnRate));
}

/// A body that was moved gets the velocity of that move, so that it shoves what it meets instead of sinking into it.
void Actor::DriveKinematic(float seconds) {
    _movedThisStep = _pushed || _destination;
    if (!std::exchange(_pushed, false)) _poseBeforeStep = _pose;
    if (_destination) {
        _pose = *std::exchange(_destination, std::nullopt);
        _nodeLags = true;
        PlaceBody();
        UpdateProxy();
    }

    Park();
    if (!_movedThisStep) return;
    _simulation.Pairs().Disturb(_body.getBroadphaseHandle());
    btTransform before = _poseBeforeStep.Transform() * Pose{_centerOfMass}.Transform();
    btVector3 velocity;
    btVector3 turning;
    btTransformUtil::calculateVelocity(before, _body.getWorldTransform(), seconds, velocity, turning);
    if (velocity.length() > JumpSpeed || turning.length() > MaxTurnRate) return;
    _body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    _body.forceActivationState(DISABLE_DEACTIVATION);
    _body.setLinearVelocity(velocity);
    _body.setAngularVelocity(turning);
    _velocityBeforeStep = FromBullet(velocity);
}

btQuaternion Actor::ReadBody() {
    const btTransform& middle = _body.getWorldTransform();
    btQuaternion rotation = middle.getRotation();
    btTransform frame(middle.getBasis(), middle * ToBullet(-_centerOfMass));
    if (Pose pose{FromBullet(frame.getOrigin()), FromBullet(rotation)};
        Math::IsFinite(pose.Position) && Math::IsFinite(pose.Rotation)) {
        _pose = pose;
        _frame = frame;
    } else {
        _body.setLinearVelocity({0, 0, 0});
        _body.setAngularVelocity({0, 0, 0});
        PlaceBody();
        rotation = _body.getWorldTransform().getRotation();
    }
    UpdateProxy();
    return rotation;
}

void Actor::TrackRest(float seconds, const btQuaternion& rotation) {
    const float limit = _simulation.SleepSpeed * (_settings->_useGravity ? RestingTremble : 1);
    const bool slow =
        _body.getLinearVelocity().length() < limit && _body.getAngularVelocity().length() < limit * TurnRatePerSpeed;
    const btTransform& now = _body.getWorldTransform();
    if (!_rest) RestAt(now, rotation);
    // A body with weight is judged by where it stays rather than by its speed: the bodies of a heap that gravity
    // presses together tremble on the spot, and would seldom be slow for long. It falls asleep in a slow moment.
    const float reach = limit * SecondsStillBeforeSleep;
    _lively = _settings->_useGravity ? now.getOrigin().distance(_rest->getOrigin()) > reach ||
                                           rotation.angleShortestPath(_restRotation) > reach * TurnRatePerSpeed
                                     : !slow;
    if (_lively) RestAt(now, rotation);
    _stillSeconds = _lively ? 0 : _stillSeconds + seconds;
    if (_lively) _simulation.Pairs().Disturb(_body.getBroadphaseHandle());
    if (_stillSeconds > SecondsStillBeforeSleep && slow) Sleep();
}

void Actor::RestAt(const btTransform& frame, const btQuaternion& rotation) {
    _rest = frame;
    _restRotation = rotation;
}

void Actor::AfterStep(float seconds) {
    if (_dynamic && !_asleep) {
        _movedThisStep = _nodeLags = true;
        TrackRest(seconds, ReadBody());
    }
    if (_nodeLags && !(_settings->_interpolate && _movedThisStep)) {
        Show(_pose);
        _nodeLags = false;
    }
}

void Actor::Interpolate(float fraction) {
    if (!_nodeLags) return;
    if (_stale) Sync();
    if (_nodeLags)
        Show({Math::Lerp(_poseBeforeStep.Position, _pose.Position, fraction),
              Math::Slerp(_poseBeforeStep.Rotation, _pose.Rotation, fraction)});
}

void Actor::Show(const Pose& pose) {
    _simulation.ActorBeingShown = this;
    _node.SetPose(pose.Position, pose.Rotation);
    _simulation.ActorBeingShown = nullptr;
    _shown = Pose::Of(_node);
}

} // namespace pitfold::physics
