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

const btConvexShape& ShapeOf(const btCollisionObjectWrapper& object) {
    return *static_cast<const btConvexShape*>(object.getCollisionShape());
}

/// How far the shape reaches from its origin along a unit direction.
float Reach(const btCollisionObjectWrapper& object, const btVector3& direction) {
    btVector3 local = direction * object.getWorldTransform().getBasis();
    const btConvexShape& shape = ShapeOf(object);
    return shape.localGetSupportVertexWithoutMarginNonVirtual(local).dot(local) + shape.getMarginNonVirtual();
}

/// Tries the few directions that part most neighbours: the faces of a box, or else the line between the two.
bool AreClearlyApart(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    btVector3 offset = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (ShapeOf(a).getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 half = static_cast<const btBoxShape&>(ShapeOf(a)).getHalfExtentsWithMargin();
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 normal = a.getWorldTransform().getBasis().getColumn(axis);
            float along = offset.dot(normal);
            float outside = std::abs(along) - half[axis] - ClearGap;
            if (outside > 0 && outside > Reach(b, along > 0 ? -normal : normal)) return true;
        }
        return false;
    }
    if (ShapeOf(b).getShapeType() == BOX_SHAPE_PROXYTYPE) return AreClearlyApart(b, a);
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
        if (touched || !AreClearlyApart(*a, *b)) btConvexConvexAlgorithm::processCollision(a, b, info, result);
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
