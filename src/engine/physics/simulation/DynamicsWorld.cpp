#include "engine/physics/simulation/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {
namespace {

constexpr float SecondsStillBeforeSleep = 0.4f;
/// The part of a deep overlap that is undone in each step, without adding speed.
constexpr float OverlapRecovery = 0.5f;
/// A slower blow does not bounce, so that a bouncy body comes to rest.
constexpr float SlowestBounce = 2;

/// The broadphase has judged the two bodies as wholes; their pieces may lie on different layers.
bool PiecesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    return a->isCompound() || b->isCompound() || Physics::LayersCollide(a->getUserIndex(), b->getUserIndex());
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::sqrt(a->getFriction() * b->getFriction());
}

btScalar CombinedBounciness(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

/// The general convex test is slow for these, and inexact for a small ball on a large floor.
void UseExactSphereBoxTest(btCollisionDispatcher& dispatcher) {
    static btSphereBoxCollisionAlgorithm::CreateFunc sphereFirst;
    static btSphereBoxCollisionAlgorithm::CreateFunc boxFirst;
    boxFirst.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxFirst);
}

} // namespace

DynamicsWorld::DynamicsWorld() : btDiscreteDynamicsWorld(&Dispatcher, &Pairs, &Solver, &Configuration) {
    gDeactivationTime = SecondsStillBeforeSleep;
    gCompoundChildShapePairCallback = PiecesCollide;
    gCompoundCompoundChildShapePairCallback = PiecesCollide;
    gCalculateCombinedFrictionCallback = CombinedFriction;
    gCalculateCombinedRestitutionCallback = CombinedBounciness;
    UseExactSphereBoxTest(Dispatcher);
    getSolverInfo().m_erp2 = OverlapRecovery;
    getSolverInfo().m_restitutionVelocityThreshold = SlowestBounce;
}

void DynamicsWorld::Step(const std::vector<Actor*>& moving, float seconds) {
    for (Actor* actor : moving) {
        btRigidBody& body = actor->Body();
        body.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&body);
        if (actor->IsDynamic()) m_nonStaticRigidBodies.push_back(&body);
    }
    applyGravity();
    internalSingleStepSimulation(seconds);
    clearForces();

    // Any body may be gone before the next step.
    releasePredictiveContacts();
    m_collisionObjects.resize(0);
    m_nonStaticRigidBodies.resize(0);
}

} // namespace pitfold::physics
