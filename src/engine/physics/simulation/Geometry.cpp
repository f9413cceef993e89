#include "engine/physics/simulation/Geometry.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletCollisionCommon.h>

namespace pitfold::physics {
namespace {

constexpr float SmallestSize = 1e-3f;
constexpr float LargestSize = 1e6f;
/// Bullet rounds a hull off by this much, outside its points.
constexpr float HullMargin = 0.02f;
/// Shapes that only touch do not overlap.
constexpr float TouchTolerance = 1e-3f;
/// How far inside two boxes a point that they share must lie for a quick test to vouch for their overlap.
constexpr float SettleTolerance = 1e-2f;
/// The sine of the angle below which two edges count as parallel.
constexpr float ParallelTolerance = 1e-4f;

bool IsUsable(float size) {
    return size >= SmallestSize && size <= LargestSize;
}
bool IsUsable(Vec3 size) {
    return IsUsable(size.x) && IsUsable(size.y) && IsUsable(size.z);
}

Bounds BoundsOf(const btConvexShape& shape, const btTransform& transform) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(transform, min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

std::optional<Penetration> PenetrationOf(const btConvexShape& a, const btTransform& atA, const btConvexShape& b,
                                         const btTransform& atB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depthSolver;
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = atA;
    input.m_transformB = atB;
    btPointCollector closest;
    btGjkPairDetector(&a, &b, &simplex, &depthSolver).getClosestPoints(input, closest, nullptr);
    if (!closest.m_hasResult || closest.m_distance > -TouchTolerance) return {};
    return Penetration{FromBullet(closest.m_normalOnBInWorld), -closest.m_distance};
}

/// Only for the shapes that triggers are made of; false for any other.
bool PlainlyContains(const btConvexShape& shape, const btVector3& localPoint) {
    const btVector3 away = localPoint.absolute();
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return away.length() < static_cast<const btSphereShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 inside = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin() - away;
        return inside[inside.minAxis()] > 0;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        const auto& cylinder = static_cast<const btCylinderShape&>(shape);
        const float along = away[cylinder.getUpAxis()];
        return along < cylinder.getHalfExtentsWithMargin()[cylinder.getUpAxis()] &&
               away.length2() - along * along < cylinder.getRadius() * cylinder.getRadius();
    }
    default: return false;
    }
}

/// Whether a ball of that radius around that point lies wholly outside the shape. Like `PlainlyContains`, only for
/// the shapes that triggers and queries are made of; false for any other.
bool PlainlyApart(const btConvexShape& shape, const btVector3& localCenter, float radius) {
    const btVector3 away = localCenter.absolute();
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return away.length() > static_cast<const btSphereShape&>(shape).getRadius() + radius;
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 outside = away - static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return outside[outside.maxAxis()] > radius;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        const auto& cylinder = static_cast<const btCylinderShape&>(shape);
        const float along = away[cylinder.getUpAxis()];
        const float reach = cylinder.getRadius() + radius;
        return along > cylinder.getHalfExtentsWithMargin()[cylinder.getUpAxis()] + radius ||
               away.length2() - along * along > reach * reach;
    }
    default: return false;
    }
}

/// Whether the point of the core `inner` nearest to the centre of the core `outer`, both kept `SettleTolerance` inside,
/// lies in `outer` as well: the cores then share it. `outerInInner` places `outer` in the frame of `inner`.
bool CoresSharePoint(const btVector3& innerHalf, const btVector3& outerHalf, const btTransform& outerInInner) {
    const btVector3 inset(SettleTolerance, SettleTolerance, SettleTolerance);
    const btVector3 innerReach = innerHalf - inset;
    const btVector3 outerReach = outerHalf - inset;
    if (innerReach[innerReach.minAxis()] < 0 || outerReach[outerReach.minAxis()] < 0) return false;
    btVector3 point = outerInInner.getOrigin();
    point.setMin(innerReach);
    point.setMax(-innerReach);
    const btVector3 away = outerInInner.invXform(point).absolute();
    return away.x() < outerReach.x() && away.y() < outerReach.y() && away.z() < outerReach.z();
}

/// Whether two boxes overlap, where their cores settle it with room to spare; empty where it is close. Cores that some
/// direction keeps further apart than the margins reach are apart, and so is anything that a distance between them
/// could find, since that distance is never shorter than the true one. Cores that share a point well inside both
/// overlap, which the distance finds as well.
std::optional<bool> SettleBoxes(const btBoxShape& a, const btTransform& atA, const btBoxShape& b,
                                const btTransform& atB) {
    const btVector3& ownHalf = a.getHalfExtentsWithoutMargin();
    const btVector3& theirHalf = b.getHalfExtentsWithoutMargin();
    const float reach = a.getMargin() + b.getMargin();
    const btTransform theirsInOwn = atA.inverseTimes(atB);
    const btVector3& offset = theirsInOwn.getOrigin();
    const btVector3 own[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const btVector3 theirs[3] = {theirsInOwn.getBasis().getColumn(0), theirsInOwn.getBasis().getColumn(1),
                                 theirsInOwn.getBasis().getColumn(2)};

    // `axis` is in the frame of `a` and need not be of unit length: the gap comes out in units of its length. Two
    // edges that run side by side give no direction of their own.
    const auto parts = [&](const btVector3& axis) {
        const float length = axis.length();
        if (length < ParallelTolerance) return false;
        const btVector3 along(axis.dot(theirs[0]), axis.dot(theirs[1]), axis.dot(theirs[2]));
        const float gap = std::abs(axis.dot(offset)) - axis.absolute().dot(ownHalf) - along.absolute().dot(theirHalf);
        return gap > reach * length;
    };
    for (const btVector3& axis : own)
        if (parts(axis)) return false;
    for (const btVector3& axis : theirs)
        if (parts(axis)) return false;
    for (const btVector3& ownAxis : own)
        for (const btVector3& theirAxis : theirs)
            if (parts(ownAxis.cross(theirAxis))) return false;

    if (CoresSharePoint(ownHalf, theirHalf, theirsInOwn) || CoresSharePoint(theirHalf, ownHalf, atB.inverseTimes(atA)))
        return true;
    return std::nullopt;
}

bool Intersect(const btConvexShape& a, const btTransform& atA, const btConvexShape& b, const btTransform& atB) {
    // Every piece surrounds its own origin, and most of what a trigger holds lies well inside it.
    if (PlainlyContains(a, atA.invXform(atB.getOrigin()))) return true;
    const Bounds theirs = BoundsOf(b, atB);
    if (!BoundsOf(a, atA).Intersects(theirs)) return false;
    // Most of what is left lies just beyond the rim of a round trigger. The ball around the box holds all of `b`, and
    // the distance below would find them apart by more than the tolerance as well.
    if (PlainlyApart(a, atA.invXform(ToBullet(theirs.Center)), glm::length(theirs.Extents))) return false;
    if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto settled =
            SettleBoxes(static_cast<const btBoxShape&>(a), atA, static_cast<const btBoxShape&>(b), atB);
        if (settled) return *settled;
    }
    // The distance is between the shapes' cores, which is much cheaper than finding a depth.
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a, atA, &b, atB, atA.getOrigin() - atB.getOrigin(), result))
        return result.distance < a.getMargin() + b.getMargin() - TouchTolerance;
    return result.status == btGjkEpaSolver2::sResults::Penetrating || PenetrationOf(a, atA, b, atB);
}

} // namespace

Geometry::Geometry(const Collider& collider) {
    Vec3 scale = collider.GetNode()->WorldScale();
    _center = collider.Center() * scale;
    if (Math::IsFinite(_center) && scale.x * scale.y * scale.z != 0) collider.Build(*this, glm::abs(scale));
}

void Geometry::Add(std::unique_ptr<btConvexShape> shape, Pose pose, float volume) {
    pose.Position += _center;
    _pieces.push_back({std::move(shape), pose.Transform(), volume});
}

void Geometry::AddBox(Vec3 size, const Pose& pose) {
    if (IsUsable(size)) Add(std::make_unique<btBoxShape>(ToBullet(size / 2.0f)), pose, size.x * size.y * size.z);
}

void Geometry::AddSphere(float radius) {
    if (IsUsable(radius)) Add(std::make_unique<btSphereShape>(radius), {}, 4 * Math::Pi / 3 * radius * radius * radius);
}

void Geometry::AddCapsule(float radius, float height, ColliderAxis axis) {
    float shaft = height - 2 * radius;
    if (!IsUsable(shaft) || !IsUsable(radius)) return AddSphere(radius);
    float volume = Math::Pi * radius * radius * (shaft + 4 * radius / 3);
    switch (axis) {
    case ColliderAxis::X: return Add(std::make_unique<btCapsuleShapeX>(radius, shaft), {}, volume);
    case ColliderAxis::Y: return Add(std::make_unique<btCapsuleShape>(radius, shaft), {}, volume);
    case ColliderAxis::Z: return Add(std::make_unique<btCapsuleShapeZ>(radius, shaft), {}, volume);
    }
}

void Geometry::AddCylinder(float radius, float height, ColliderAxis axis) {
    if (!IsUsable(radius) || !IsUsable(height)) return;
    float volume = Math::Pi * radius * radius * height;
    float half = height / 2;
    switch (axis) {
    case ColliderAxis::X: return Add(std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius)), {}, volume);
    case ColliderAxis::Y: return Add(std::make_unique<btCylinderShape>(btVector3(radius, half, radius)), {}, volume);
    case ColliderAxis::Z: return Add(std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half)), {}, volume);
    }
}

void Geometry::AddHull(const std::vector<Vec3>& points) {
    if (points.empty() || !std::ranges::all_of(points, [](Vec3 point) { return Math::IsFinite(point); })) return;
    Bounds bounds{points.front(), {}};
    Vec3 middle;
    for (Vec3 point : points) {
        bounds.Encapsulate(point);
        middle += point / float(points.size());
    }
    Vec3 size = bounds.Size();
    if (!IsUsable(size)) return;

    // The points move inwards by the margin, so that the hull rests on the ground and not above it.
    Vec3 shrink = glm::max(1.0f - HullMargin / bounds.Extents, Vec3(0.5f));
    auto hull = std::make_unique<btConvexHullShape>();
    hull->setMargin(HullMargin);
    for (Vec3 point : points)
        hull->addPoint(ToBullet(bounds.Center + (point - bounds.Center) * shrink - middle), false);
    hull->recalcLocalAabb();
    Add(std::move(hull), {middle}, size.x * size.y * size.z / 2);
}

Bounds Geometry::BoundsAt(const btTransform& frame) const {
    if (_pieces.empty()) return {FromBullet(frame.getOrigin()), {}};
    Bounds bounds = BoundsOf(*_pieces.front().Shape, frame * _pieces.front().Local);
    for (size_t i = 1; i < _pieces.size(); ++i)
        bounds.Encapsulate(BoundsOf(*_pieces[i].Shape, frame * _pieces[i].Local));
    return bounds;
}

bool Geometry::Overlaps(const btTransform& frame, const Geometry& other, const btTransform& otherFrame) const {
    for (const Piece& own : _pieces)
        for (const Piece& theirs : other._pieces)
            if (Intersect(*own.Shape, frame * own.Local, *theirs.Shape, otherFrame * theirs.Local)) return true;
    return false;
}

std::optional<Penetration> Geometry::Penetrates(const btTransform& frame, const Geometry& other,
                                                const btTransform& otherFrame) const {
    std::optional<Penetration> deepest;
    for (const Piece& own : _pieces) {
        for (const Piece& theirs : other._pieces) {
            auto found = PenetrationOf(*own.Shape, frame * own.Local, *theirs.Shape, otherFrame * theirs.Local);
            if (found && (!deepest || found->Depth > deepest->Depth)) deepest = found;
        }
    }
    return deepest;
}

std::optional<RaycastHit> Geometry::Raycast(const btTransform& frame, const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> nearest;
    btCollisionObject standIn;
    for (const Piece& piece : _pieces) {
        // Only the stretch near the piece is cast, since the error grows with the length.
        btTransform transform = frame * piece.Local;
        Bounds bounds = BoundsOf(*piece.Shape, transform);
        float middle = glm::dot(bounds.Center - ray.Origin, ray.Direction);
        float reach = glm::length(bounds.Extents) + 1;
        float near = std::max(middle - reach, 0.0f);
        float far = std::min(middle + reach, nearest ? nearest->Distance : maxDistance);
        if (near >= far) continue;

        btTransform from = Pose{ray.At(near)}.Transform();
        btTransform to = Pose{ray.At(far)}.Transform();
        btCollisionWorld::ClosestRayResultCallback hit(from.getOrigin(), to.getOrigin());
        btCollisionWorld::rayTestSingle(from, to, &standIn, piece.Shape.get(), transform, hit);
        if (!hit.hasHit() || hit.m_closestHitFraction <= 0) continue;
        float distance = Math::Lerp(near, far, hit.m_closestHitFraction);
        nearest = RaycastHit{{}, ray.At(distance), FromBullet(hit.m_hitNormalWorld), distance};
    }
    return nearest;
}

} // namespace pitfold::physics
