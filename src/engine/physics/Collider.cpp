/*
 * Turns the settings of each kind of collider into convex pieces, and tells the simulation when
 * they are out of date. A changed dimension, centre or material is stored and marks the collider's
 * part as stale; the `Build` of the concrete kind makes pieces from the present fields and a given
 * scale. Enabling, disabling and a new parent go to `Simulation`, while moves and layer changes go
 * to the part's holder. `_part` is null while the collider is disabled, so changes made then touch
 * only the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/simulation/Simulation.h"

namespace pitfold {

using physics::Geometry;
using physics::Pose;
using physics::Simulation;

REGISTER_TYPE(BoxCollider);
REGISTER_TYPE(SphereCollider);
REGISTER_TYPE(CapsuleCollider);
REGISTER_TYPE(CylinderCollider);
REGISTER_TYPE(ConvexCollider);
REGISTER_TYPE(RingCollider);

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(Fields& fields) {
    fields("center", _center);
    fields("trigger", _trigger);
    fields("material", _material);
}

void Collider::SetTrigger(bool trigger) {
    // The value is stored even when there is no part, and counts from the next enabling. With a
    // part, a real change takes the collider out of the simulation and adds it again, instead of
    // marking its shape stale.
    if (std::exchange(_trigger, trigger) == trigger || !_part) return;
    OnDisable();
    OnEnable();
}

void Collider::SetCenter(Vec3 center) {
    Change(_center, center);
}
void Collider::SetSurfaceMaterial(AssetRef<PhysicsMaterial> material) {
    Change(_material, std::move(material));
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
    return GetInParents<Rigidbody>();
}

Bounds Collider::WorldBounds() const {
    btTransform frame = Pose::Of(*GetNode()).Transform();
    // The part's shape serves only if no field has changed since it was built and the node still
    // has the scale it was built under. Otherwise, as when the collider is disabled, a temporary
    // geometry is built from the fields. Either way the frame comes from the node.
    bool isCurrent = _part && !_part->ShapeIsStale && _part->Scale == GetNode()->WorldScale();
    return isCurrent ? _part->Shape.BoundsAt(frame) : Geometry(*this).BoundsAt(frame);
}

void Collider::ShapeChanged() {
    if (!_part) return;
    // Nothing is rebuilt here. Both marks are needed: this one says which shape is out of date,
    // the holder's that it has something to redo.
    _part->ShapeIsStale = true;
    _part->Holder->MarkStale();
}

void Collider::OnEnable() {
    Simulation::Get().Add(*this);
}
void Collider::OnDisable() {
    Simulation::Get().Remove(*this);
}
void Collider::OnParentChanged() {
    // A new parent can put another `Rigidbody` nearest above the node, and so change which body
    // the collider belongs to.
    Simulation::Get().Rehome(*this);
}

void Collider::OnPoseChanged() {
    if (_part) _part->Holder->NodeMoved();
}

void Collider::OnLayerChanged() {
    if (_part) _part->Holder->MarkStale();
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("size", _size);
}

void BoxCollider::SetSize(Vec3 size) {
    Change(_size, size);
}
void BoxCollider::Build(Geometry& geometry, Vec3 scale) const {
    // A negative size gives the same box as a positive one: (-2, 1, 1) builds (2, 1, 1).
    geometry.AddBox(glm::abs(_size) * scale);
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", _radius);
}

void SphereCollider::SetRadius(float radius) {
    Change(_radius, radius);
}

void SphereCollider::Build(Geometry& geometry, Vec3 scale) const {
    // A sphere cannot stretch, so it takes the largest scale: a radius of 0.5 under (1, 3, 2)
    // becomes 1.5.
    geometry.AddSphere(_radius * std::max({scale.x, scale.y, scale.z}));
}

void AxialCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", _radius);
    fields("height", _height);
    fields("axis", _axis);
}

void AxialCollider::SetRadius(float radius) {
    Change(_radius, radius);
}
void AxialCollider::SetHeight(float height) {
    Change(_height, height);
}
void AxialCollider::SetAxis(ColliderAxis axis) {
    Change(_axis, axis);
}

float AxialCollider::ScaledRadius(Vec3 scale) const {
    // The larger scale of the two directions across the axis keeps the shape round. For Y (1) the
    // indices are 2 and 0, so a radius of 0.5 under (2, 5, 3) becomes 1.5.
    return _radius * std::max(scale[(unsigned(_axis) + 1) % 3], scale[(unsigned(_axis) + 2) % 3]);
}

float AxialCollider::ScaledHeight(Vec3 scale) const {
    // Only the scale along the axis counts: a height of 1 along Y under (2, 5, 3) becomes 5. The
    // remainder keeps the index inside the vector whatever number the enum holds.
    return _height * scale[unsigned(_axis) % 3];
}

void CapsuleCollider::Build(Geometry& geometry, Vec3 scale) const {
    geometry.AddCapsule(ScaledRadius(scale), ScaledHeight(scale), Axis());
}

void CylinderCollider::Build(Geometry& geometry, Vec3 scale) const {
    geometry.AddCylinder(ScaledRadius(scale), ScaledHeight(scale), Axis());
}

void ConvexCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("points", _points);
}

void ConvexCollider::SetPoints(std::vector<Vec3> points) {
    Change(_points, std::move(points));
}

void ConvexCollider::Build(Geometry& geometry, Vec3 scale) const {
    // Scaled in a copy, so that `_points` stays in the node's own units for the next build.
    std::vector<Vec3> scaled = _points;
    for (Vec3& point : scaled)
        point *= scale;
    geometry.AddHull(scaled);
}

void RingCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("innerRadius", _innerRadius);
    fields("outerRadius", _outerRadius);
    fields("depth", _depth);
    fields("segments", _segments);
}

void RingCollider::SetShape(float innerRadius, float outerRadius, float depth) {
    Change(_innerRadius, innerRadius);
    Change(_outerRadius, outerRadius);
    Change(_depth, depth);
}

/// Each box touches the shaft with one face, and is wide enough to meet its neighbours at the outer radius.
void RingCollider::Build(Geometry& geometry, Vec3 scale) const {
    // Three is the fewest sides that can close round a shaft; for two, the width below would need
    // the tangent of 90 degrees.
    constexpr int FewestSegments = 3;
    constexpr int MostSegments = 64;
    int segments = Math::Clamp(_segments, FewestSegments, MostSegments);
    // The shaft stays round under uneven scales by taking the larger of x and z; the depth follows
    // y alone.
    float inner = _innerRadius * std::max(scale.x, scale.z);
    float outer = _outerRadius * std::max(scale.x, scale.z);
    auto addBand = [&](int boxes, float from, float to, float depth) {
        // The width is the side of a regular polygon drawn around a circle of radius `to`, so
        // neighbours meet there and overlap further in. Four boxes reaching 4 are each 8 wide.
        Vec3 size(2 * to * std::tan(Math::Pi / float(boxes)), depth, to - from);
        for (int i = 0; i < boxes; ++i) {
            Quat turn = Math::AngleAxis(360 * float(i) / float(boxes), Math::Up);
            // Moved down by half the depth, so that the top lies at height 0, and outwards so that
            // the box spans `from` to `to`.
            geometry.AddBox(size, {turn * Vec3(0, -depth / 2, (from + to) / 2), turn});
        }
    };
    // Boxes that reached all the way out would be so wide that a body at the rim touched half of them. So narrow ones
    // line the shaft, and four plates lie around those.
    float liningEnd = std::min(outer, 2 * inner);
    // With the default radii of 1 and 4, the lining ends at 2: sixteen boxes from 1 to 2, each
    // about 0.8 wide.
    addBand(segments, inner, liningEnd, _depth * scale.y);
    // The four plates leave a square hole whose corners must not lie beyond the lining, hence the
    // root of 2: with a lining to 2 they start at 1.41, and the corners lie exactly at 2. With the
    // defaults they are 2 deep instead of 6.
    addBand(4, liningEnd / std::sqrt(2.0f), outer, std::min(_depth * scale.y, 2 * inner));
}

} // namespace pitfold
