#include "engine/physics/simulation/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/simulation/Actor.h"
#include "engine/physics/simulation/ConvexPairTest.h"

namespace pitfold::physics {
namespace {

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

/// What Bullet's step does to a body that has no contacts, in the same order: gravity and the other forces, damping,
/// the solver's push from the forces, and the move.
void Drift(btRigidBody& body, float seconds) {
    body.applyGravity();
    body.applyDamping(seconds);
    body.setLinearVelocity(body.getLinearVelocity() + body.getTotalForce() * body.getInvMass() * seconds);
    body.setAngularVelocity(body.getAngularVelocity() +
                            body.getTotalTorque() * body.getInvInertiaTensorWorld() * seconds);
    btTransform next;
    body.predictIntegratedTransform(seconds, next);
    body.proceedToTransform(next);
    body.clearForces();
}

} // namespace

DynamicsWorld::DynamicsWorld() : btDiscreteDynamicsWorld(&Dispatcher, &Pairs, &Solver, &Configuration) {
    gCompoundChildShapePairCallback = PiecesCollide;
    gCompoundCompoundChildShapePairCallback = PiecesCollide;
    gCalculateCombinedFrictionCallback = CombinedFriction;
    gCalculateCombinedRestitutionCallback = CombinedBounciness;
    UseQuickConvexTests(Dispatcher);
    getSolverInfo().m_erp2 = OverlapRecovery;
    getSolverInfo().m_restitutionVelocityThreshold = SlowestBounce;
}

void DynamicsWorld::Step(const std::vector<Actor*>& moving, float seconds) {
    for (Actor* actor : moving) {
        btRigidBody& body = actor->Body();
        if (actor->IsAdrift()) {
            _adrift.push_back(&body);
            continue;
        }
        body.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&body);
        if (!body.isStaticOrKinematicObject()) m_nonStaticRigidBodies.push_back(&body);
    }
    applyGravity();
    internalSingleStepSimulation(seconds);
    clearForces();
    for (btRigidBody* body : _adrift)
        Drift(*body, seconds);
    _adrift.clear();

    // Any body may be gone before the next step.
    releasePredictiveContacts();
    m_collisionObjects.resize(0);
    m_nonStaticRigidBodies.resize(0);
}

void DynamicsWorld::createPredictiveContacts(btScalar seconds) {
    releasePredictiveContacts();
    const bool sweeping = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (sweeping && body->getCcdSquareMotionThreshold())
            createPredictiveContactsInternal(&body, 1, seconds);
        else
            body->setHitFraction(1);
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (!Islands::Handles(*m_islandManager, *this, info)) return btDiscreteDynamicsWorld::solveConstraints(info);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    _islands.Solve(*m_islandManager, *this, *m_constraintSolver, m_constraints, info, getDebugDrawer());
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

} // namespace pitfold::physics
