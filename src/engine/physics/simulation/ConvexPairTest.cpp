#include "engine/physics/simulation/ConvexPairTest.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>

namespace pitfold::physics {
namespace {

/// Shapes further apart than this need no contact yet.
constexpr float ClearGap = 0.02f;
/// From deeper than this the shortest way out may not be through the face.
constexpr float DeepestOnFace = 0.1f;
/// A cylinder that leans less than this far from a face (about 14 degrees) lies on it with its whole end.
constexpr float FlatEndCosine = 0.97f;

const btConvexShape& ShapeOf(const btCollisionObjectWrapper& object) {
    return *static_cast<const btConvexShape*>(object.getCollisionShape());
}

/// How far the shape reaches from its origin along a unit direction.
float Reach(const btCollisionObjectWrapper& object, const btVector3& direction) {
    btVector3 local = direction * object.getWorldTransform().getBasis();
    const btConvexShape& shape = ShapeOf(object);
    return shape.localGetSupportVertexWithoutMarginNonVirtual(local).dot(local) + shape.getMarginNonVirtual();
}

/// Where a shape comes nearest to a flat side of another, or sinks deepest into it.
struct FaceContact {
    /// Out of the face.
    btVector3 normal;
    btVector3 pointOnOther;
    float distance;
    int axis;
};

/// Whether a point, in the shape's own space, lies over its face on that axis and clear of the rounded edges.
bool IsOverFace(const btConvexShape& shape, const btVector3& half, int axis, const btVector3& point, float inset) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    if (shape.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) return std::hypot(point[u], point[v]) < half[u] - inset;
    return std::abs(point[u]) < half[u] - inset && std::abs(point[v]) < half[v] - inset;
}

/// Most contacts are with the side of a box or the end of a cylinder, and those need no search: the other shape's
/// furthest point towards the face is the answer, provided that it lies over the face and not deep below it.
std::optional<FaceContact> ContactOnFace(const btCollisionObjectWrapper& object,
                                         const btCollisionObjectWrapper& other) {
    const btConvexShape& shape = ShapeOf(object);
    const bool isCylinder = shape.getShapeType() == CYLINDER_SHAPE_PROXYTYPE;
    if (!isCylinder && shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return {};

    const btTransform& frame = object.getWorldTransform();
    const btTransform& otherFrame = other.getWorldTransform();
    const float margin = shape.getMarginNonVirtual();
    const btVector3 core = static_cast<const btConvexInternalShape&>(shape).getImplicitShapeDimensions();
    const btVector3 otherMiddle = frame.invXform(otherFrame.getOrigin());
    for (int axis = 0; axis < 3; ++axis) {
        if (isCylinder && axis != static_cast<const btCylinderShape&>(shape).getUpAxis()) continue;
        if (std::abs(otherMiddle[axis]) <= core[axis]) continue;

        const btVector3 normal = frame.getBasis().getColumn(axis) * std::copysign(1.0f, otherMiddle[axis]);
        const btVector3 tip =
            ShapeOf(other).localGetSupportVertexWithoutMarginNonVirtual(-normal * otherFrame.getBasis());
        const btVector3 point = otherFrame * tip - normal * ShapeOf(other).getMarginNonVirtual();
        const float distance = (point - frame.getOrigin()).dot(normal) - core[axis] - margin;
        const bool isNearest = distance > -DeepestOnFace &&
                               IsOverFace(shape, core, axis, frame.invXform(point), std::max(-distance, 0.0f));
        if (isNearest || distance > ClearGap) return FaceContact{normal, point, distance, axis};
    }
    return {};
}

/// How much of the way from a point over a face to another point stays over it, in the face's own space.
float ShareOverFace(const btConvexShape& shape, const btVector3& half, int axis, const btVector3& from,
                    const btVector3& to) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float du = to[u] - from[u];
    const float dv = to[v] - from[v];
    if (shape.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        // Where |from + t (to - from)| reaches the rim: the larger root, since `from` is inside.
        const float a = du * du + dv * dv;
        const float b = from[u] * du + from[v] * dv;
        const float c = from[u] * from[u] + from[v] * from[v] - half[u] * half[u];
        if (a <= 0) return 1;
        return Math::Clamp01((-b + std::sqrt(std::max(b * b - a * c, 0.0f))) / a);
    }
    float share = 1;
    for (const auto& [start, step, limit] : {std::tuple{from[u], du, half[u]}, std::tuple{from[v], dv, half[v]}})
        if (std::abs(start + step) > limit) share = std::min(share, (std::copysign(limit, step) - start) / step);
    return Math::Clamp01(share);
}

/// A cylinder lying on a face touches it all round its end, and a single point, the deepest, would leave it rocking
/// on its rim from step to step. These are the deepest point and four points round that end, each drawn in until it
/// lies over the face. None when the cylinder leans too far, or its end's middle is not over the face.
using EndPoints = std::array<FaceContact, 5>;
int EndOnFace(const btCollisionObjectWrapper& object, const btCollisionObjectWrapper& other, const FaceContact& deepest,
              EndPoints& points) {
    if (deepest.distance > ClearGap || ShapeOf(other).getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return 0;
    const auto& cylinder = static_cast<const btCylinderShape&>(ShapeOf(other));
    const int up = cylinder.getUpAxis();
    const btMatrix3x3& basis = other.getWorldTransform().getBasis();
    const float lean = basis.getColumn(up).dot(deepest.normal);
    if (std::abs(lean) < FlatEndCosine) return 0;

    const btVector3 size = cylinder.getImplicitShapeDimensions();
    const btVector3 towardsFace = basis.getColumn(up) * (lean > 0 ? -1.0f : 1.0f);
    const btVector3 middle = other.getWorldTransform().getOrigin() + towardsFace * size[up] -
                             deepest.normal * cylinder.getMarginNonVirtual();
    const btTransform& frame = object.getWorldTransform();
    const btConvexShape& shape = ShapeOf(object);
    const btVector3 half = static_cast<const btConvexInternalShape&>(shape).getImplicitShapeDimensions();
    const btVector3 localMiddle = frame.invXform(middle);
    if (!IsOverFace(shape, half, deepest.axis, localMiddle, 0)) return 0;

    const float radius = size[(up + 1) % 3];
    const btVector3 first = basis.getColumn((up + 1) % 3) * radius;
    const btVector3 second = basis.getColumn((up + 2) % 3) * radius;
    int count = 0;
    points[count++] = deepest;
    for (const btVector3& out : {first, -first, second, -second}) {
        const float share = ShareOverFace(shape, half, deepest.axis, localMiddle, frame.invXform(middle + out));
        const btVector3 point = middle + out * share;
        const float distance =
            (point - frame.getOrigin()).dot(deepest.normal) - half[deepest.axis] - shape.getMarginNonVirtual();
        points[count++] = {deepest.normal, point, distance, deepest.axis};
    }
    return count;
}

/// Tries the directions that part a box or a cylinder from most of its neighbours: out of its faces, and off its side.
bool IsClearlyOutside(const btCollisionObjectWrapper& object, const btCollisionObjectWrapper& other) {
    const btConvexShape& shape = ShapeOf(object);
    const btMatrix3x3& basis = object.getWorldTransform().getBasis();
    const btVector3 offset = other.getWorldTransform().getOrigin() - object.getWorldTransform().getOrigin();
    const auto isBeyond = [&](const btVector3& normal, float extent) {
        const float along = offset.dot(normal);
        const float outside = std::abs(along) - extent - ClearGap;
        return outside > 0 && outside > Reach(other, along > 0 ? -normal : normal);
    };

    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return isBeyond(basis.getColumn(0), half[0]) || isBeyond(basis.getColumn(1), half[1]) ||
               isBeyond(basis.getColumn(2), half[2]);
    }
    if (shape.getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return false;
    const auto& cylinder = static_cast<const btCylinderShape&>(shape);
    const int up = cylinder.getUpAxis();
    const btVector3 half = cylinder.getHalfExtentsWithMargin();
    const btVector3 axis = basis.getColumn(up);
    const btVector3 sideways = offset - axis * offset.dot(axis);
    const float radius = half[(up + 1) % 3];
    return isBeyond(axis, half[up]) || (sideways.length() > radius && isBeyond(sideways.normalized(), radius));
}

bool AreClearlyApart(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    if (IsClearlyOutside(a, b) || IsClearlyOutside(b, a)) return true;
    btVector3 offset = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    float distance = offset.length();
    return distance > ClearGap && distance - ClearGap > Reach(a, offset / distance) + Reach(b, -offset / distance);
}

/// Most pairs whose boxes overlap do not touch, above all those with the long, slanted boxes of a ring.
class ConvexPair final : public btConvexConvexAlgorithm {
public:
    struct Creator : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexPair));
            return new (memory) ConvexPair(info.m_manifold, info, a, b, &depthSolver, 0, 0);
        }

        btGjkEpaPenetrationDepthSolver depthSolver;
    };

    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        bool touched = getManifold() && getManifold()->getNumContacts() > 0;
        if (!touched && AreClearlyApart(*a, *b)) return;
        if (!getManifold() || !TouchByFace(*a, *b, *result))
            btConvexConvexAlgorithm::processCollision(a, b, info, result);
    }

private:
    /// False when no face settles the matter.
    bool TouchByFace(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, btManifoldResult& result) {
        std::optional<FaceContact> contact = ContactOnFace(a, b);
        const bool faceIsOfB = !contact;
        if (faceIsOfB) contact = ContactOnFace(b, a);
        if (!contact) return false;

        EndPoints points;
        int count = faceIsOfB ? EndOnFace(b, a, *contact, points) : EndOnFace(a, b, *contact, points);
        if (count == 0) points[count++] = *contact;
        result.setPersistentManifold(const_cast<btPersistentManifold*>(getManifold()));
        // Bullet wants the point on the second shape, and the normal out of that.
        for (const auto& [normal, point, distance, axis] : std::span(points).first(count))
            if (distance <= ClearGap)
                result.addContactPoint(faceIsOfB ? normal : -normal, faceIsOfB ? point - normal * distance : point,
                                       distance);
        result.refreshContactPoints();
        return true;
    }
};

} // namespace

void UseQuickConvexTests(btCollisionDispatcher& dispatcher) {
    static ConvexPair::Creator convexPair;
    constexpr int Others[] = {CYLINDER_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE};
    for (int first : Others) {
        for (int second : {int(BOX_SHAPE_PROXYTYPE), int(SPHERE_SHAPE_PROXYTYPE), Others[0], Others[1], Others[2]}) {
            dispatcher.registerCollisionCreateFunc(first, second, &convexPair);
            dispatcher.registerCollisionCreateFunc(second, first, &convexPair);
        }
    }

    // The general test is also inexact for a small ball on a large floor.
    static btSphereBoxCollisionAlgorithm::CreateFunc sphereFirst;
    static btSphereBoxCollisionAlgorithm::CreateFunc boxFirst;
    boxFirst.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxFirst);
}

} // namespace pitfold::physics
