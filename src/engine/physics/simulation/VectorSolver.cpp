#include "engine/physics/simulation/VectorSolver.h"

#include <utility>

#include <emmintrin.h>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "core/async/Workers.h"

namespace pitfold::physics {
namespace {

/// Bullet's arrays here keep their elements only 8 bytes aligned.
__m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

/// Adds the x, y and z lanes of the change and leaves the fourth as it was. The whole vector is written, so that the
/// next row's load of it comes straight from this store.
void Add(btVector3& v, __m128 change) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(change, xyz)));
}

/// The speeds along the row that the two bodies have gained so far, each a sum of x, then y, then z, then of the
/// linear part and the turning part, as Bullet sums them.
void SpeedsAlong(const btSolverConstraint& row, const btVector3& linearA, const btVector3& angularA,
                 const btVector3& linearB, const btVector3& angularB, float& speedA, float& speedB) {
    __m128 p0 = _mm_mul_ps(Load(row.m_contactNormal1), Load(linearA));
    __m128 p1 = _mm_mul_ps(Load(row.m_relpos1CrossNormal), Load(angularA));
    __m128 p2 = _mm_mul_ps(Load(row.m_contactNormal2), Load(linearB));
    __m128 p3 = _mm_mul_ps(Load(row.m_relpos2CrossNormal), Load(angularB));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    // Lane by lane: the linear and the turning dot products of body a, then those of body b.
    alignas(16) float dots[4];
    _mm_store_ps(dots, _mm_add_ps(_mm_add_ps(p0, p1), p2));
    speedA = dots[0] + dots[1];
    speedB = dots[2] + dots[3];
}

/// Gives the body its share of the impulse: the linear part through its inverse mass, the turning part through the
/// row's angular component.
void Apply(const btVector3& normal, const btVector3& angularComponent, float impulse, const btSolverBody& body,
           btVector3& linear, btVector3& angular) {
    if (!body.m_originalBody) return;
    const __m128 amount = _mm_set1_ps(impulse);
    Add(linear,
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), amount), Load(body.m_linearFactor)));
    Add(angular, _mm_mul_ps(Load(angularComponent), _mm_mul_ps(amount, Load(body.m_angularFactor))));
}

/// What the row reports to the solver's test for convergence, in double precision as Bullet works it out.
btScalar Residual(float impulse, const btSolverConstraint& row) {
    return btScalar(double(impulse) * (1. / double(row.m_jacDiagABInv)));
}

/// A contact's row only ever pushes; friction's and joints' rows hold within two limits; and the rows that undo
/// overlaps push on speeds of their own, which move the bodies but are not kept.
enum class Kind { Push, Hold, Overlap };

/// A row's impulse from the speeds along it, kept within the row's limits; what the row has taken so far grows by it.
template <Kind kind>
float Impulse(float target, float& applied, float cfm, float effectiveMass, float speedA, float speedB, float lower,
              float upper) {
    float impulse = target - applied * cfm;
    impulse -= speedA * effectiveMass;
    impulse -= speedB * effectiveMass;
    const float sum = applied + impulse;
    if (sum < lower) {
        impulse = lower - applied;
        applied = lower;
    } else if (kind == Kind::Hold && sum > upper) {
        impulse = upper - applied;
        applied = upper;
    } else {
        applied = sum;
    }
    return impulse;
}

template <Kind kind>
btScalar Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    constexpr bool overlap = kind == Kind::Overlap;
    constexpr auto linear = overlap ? &btSolverBody::m_pushVelocity : &btSolverBody::m_deltaLinearVelocity;
    constexpr auto angular = overlap ? &btSolverBody::m_turnVelocity : &btSolverBody::m_deltaAngularVelocity;
    const btScalar target = overlap ? row.m_rhsPenetration : row.m_rhs;
    btScalar& applied = overlap ? row.m_appliedPushImpulse : row.m_appliedImpulse;
    float impulse = 0;
    // An overlap row without an overlap to undo is left alone.
    if (!overlap || target) {
        float speedA, speedB;
        SpeedsAlong(row, a.*linear, a.*angular, b.*linear, b.*angular, speedA, speedB);
        impulse = Impulse<kind>(target, applied, row.m_cfm, row.m_jacDiagABInv, speedA, speedB, row.m_lowerLimit,
                                row.m_upperLimit);
        Apply(row.m_contactNormal1, row.m_angularComponentA, impulse, a, a.*linear, a.*angular);
        Apply(row.m_contactNormal2, row.m_angularComponentB, impulse, b, b.*linear, b.*angular);
    }
    return Residual(impulse, row);
}

/// Gives a body on lanes its share of an impulse, as `Apply` does: the lanes' fourth numbers are nothing throughout, so
/// whole vectors are added.
template <class LaneBody>
void Give(LaneBody& body, float (&linear)[4], float (&angular)[4], const float* normal, const float* angularComponent,
          __m128 amount) {
    const __m128 push = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_load_ps(normal), _mm_load_ps(body.inverseMass)), amount),
                                   _mm_load_ps(body.linearFactor));
    _mm_store_ps(linear, _mm_add_ps(_mm_load_ps(linear), push));
    const __m128 turn = _mm_mul_ps(_mm_load_ps(angularComponent), _mm_mul_ps(amount, _mm_load_ps(body.angularFactor)));
    _mm_store_ps(angular, _mm_add_ps(_mm_load_ps(angular), turn));
}

/// The same as `Solve`, on lanes: the same sums in the same order.
template <Kind kind, class Lane, class LaneBody>
btScalar SolveLane(LaneBody* bodies, Lane& row) {
    constexpr bool overlap = kind == Kind::Overlap;
    constexpr auto linear = overlap ? &LaneBody::push : &LaneBody::linear;
    constexpr auto angular = overlap ? &LaneBody::turn : &LaneBody::angular;
    LaneBody& a = bodies[row.bodyA];
    LaneBody& b = bodies[row.bodyB];
    const btScalar target = overlap ? row.overlapTarget : row.target;
    float& applied = overlap ? row.appliedPush : row.applied;
    float impulse = 0;
    if (!overlap || target) {
        __m128 p0 = _mm_mul_ps(_mm_load_ps(row.normalA), _mm_load_ps(a.*linear));
        __m128 p1 = _mm_mul_ps(_mm_load_ps(row.turnA), _mm_load_ps(a.*angular));
        __m128 p2 = _mm_mul_ps(_mm_load_ps(row.normalB), _mm_load_ps(b.*linear));
        __m128 p3 = _mm_mul_ps(_mm_load_ps(row.turnB), _mm_load_ps(b.*angular));
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        alignas(16) float dots[4];
        _mm_store_ps(dots, _mm_add_ps(_mm_add_ps(p0, p1), p2));
        const float speedA = dots[0] + dots[1];
        const float speedB = dots[2] + dots[3];
        impulse = Impulse<kind>(target, applied, row.cfm, row.effectiveMass, speedA, speedB, row.lower, row.upper);
        const __m128 amount = _mm_set1_ps(impulse);
        if (row.movesA) Give(a, a.*linear, a.*angular, row.normalA, row.angularA, amount);
        if (row.movesB) Give(b, b.*linear, b.*angular, row.normalB, row.angularB, amount);
    }
    return btScalar(double(impulse) * (1. / double(row.effectiveMass)));
}

/// Bullet's warm start of a contact's row, on lanes: the impulse that the contact kept from the step before. Bullet
/// gives body b the opposite impulse along the opposite directions, which comes to the same to the bit.
template <class Lane, class LaneBody>
void WarmStartLane(LaneBody* bodies, const Lane& row) {
    const __m128 amount = _mm_set1_ps(row.applied);
    if (row.movesA) {
        LaneBody& a = bodies[row.bodyA];
        Give(a, a.linear, a.angular, row.normalA, row.angularA, amount);
    }
    if (row.movesB) {
        LaneBody& b = bodies[row.bodyB];
        Give(b, b.linear, b.angular, row.normalB, row.angularB, amount);
    }
}

/// A vector with its fourth number set to nothing.
void Store(float (&lane)[4], const btVector3& v) {
    lane[0] = v.x();
    lane[1] = v.y();
    lane[2] = v.z();
    lane[3] = 0;
}

/// Below this many manifolds with rows, the threads would cost more than they save.
constexpr size_t FewestManifoldsForWorkers = 32;
constexpr size_t ManifoldsPerSlice = 16;
constexpr size_t BodiesPerSlice = 32;
constexpr size_t FewestBodiesForWorkers = 128;
constexpr size_t ContactsPerSlice = 256;
constexpr int FewestContactsForTwoThreads = 256;

/// The warm start's push on each side of a contact, from the impulse that the contact kept from the step before.
void PushA(btSolverBody& body, const btSolverConstraint& row) {
    body.internalApplyImpulse(row.m_contactNormal1 * body.internalGetInvMass(), row.m_angularComponentA,
                              row.m_appliedImpulse);
}

void PushB(btSolverBody& body, const btSolverConstraint& row) {
    body.internalApplyImpulse(-row.m_contactNormal2 * body.internalGetInvMass(), -row.m_angularComponentB,
                              -row.m_appliedImpulse);
}

/// The largest square of the rows' residuals, which the solver compares with its threshold.
class Worst {
public:
    void Note(btScalar residual) { _value = btMax(_value, residual * residual); }
    btScalar Value() const { return _value; }

private:
    btScalar _value = 0;
};

/// Bullet's arrays grow to just the size that they are asked for. The solver's pools grow by half as much again, since
/// a group that outgrows them a little on each step, as a heap does while it gathers, would otherwise take new memory
/// on each, and the kernel would clear fresh pages for it in the middle of the step. What a pool holds is kept.
template <class T>
void Fit(btAlignedObjectArray<T>& pool, int size) {
    if (pool.capacity() < size) pool.reserve(std::max(size, pool.capacity() + pool.capacity() / 2));
    pool.resizeNoInitialize(size);
}

/// The same for a pool that is filled afresh, whose old elements need not be copied.
template <class T>
void Refit(btAlignedObjectArray<T>& pool, int size) {
    if (pool.capacity() < size) pool.resizeNoInitialize(0);
    Fit(pool, size);
}

} // namespace

btScalar VectorSolver::SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return Solve<Kind::Hold>(a, b, row);
}

btScalar VectorSolver::SolvePushRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return Solve<Kind::Push>(a, b, row);
}

btScalar VectorSolver::SolveOverlapRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return Solve<Kind::Overlap>(a, b, row);
}

btScalar VectorSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                                    btPersistentManifold** manifolds, int manifoldCount,
                                                    btTypedConstraint** joints, int jointCount,
                                                    const btContactSolverInfo& info, btIDebugDraw* drawer) {
    _manifolds = manifolds;
    _manifoldCount = manifoldCount;
    _jointCount = jointCount;
    _inLanes = false;
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info, drawer);
    m_resolveSingleConstraintRowGeneric = SolveRow;
    m_resolveSingleConstraintRowLowerLimit = SolvePushRow;
    m_resolveSplitPenetrationImpulse = SolveOverlapRow;
    return result;
}

btScalar VectorSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int bodyCount,
                                            btPersistentManifold** manifolds, int manifoldCount,
                                            btTypedConstraint** joints, int jointCount, const btContactSolverInfo& info,
                                            btIDebugDraw* drawer) {
    if (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info, drawer);

    if (_inLanes) {
        Worst worst;
        // Joints' rows would come first; with none, the contacts and friction have all the iterations.
        if (iteration >= info.m_numIterations) return worst.Value();
        LaneBody* laneBodies = &_laneBodies[0];
        Lane* contacts = &_contactLanes[0];
        const int contactCount = _contactLanes.size();
        for (int i = 0; i < contactCount; ++i)
            worst.Note(SolveLane<Kind::Push>(laneBodies, contacts[i]));
        Lane* frictions = &_frictionLanes[0];
        const int frictionCount = _frictionLanes.size();
        for (int i = 0; i < frictionCount; ++i) {
            Lane& row = frictions[i];
            const btScalar push = contacts[row.contact].applied;
            if (!(push > 0)) continue;
            row.lower = -(row.friction * push);
            row.upper = row.friction * push;
            worst.Note(SolveLane<Kind::Hold>(laneBodies, row));
        }
        return worst.Value();
    }

    const auto bodyA = [this](const btSolverConstraint& row) -> btSolverBody& {
        return m_tmpSolverBodyPool[row.m_solverBodyIdA];
    };
    const auto bodyB = [this](const btSolverConstraint& row) -> btSolverBody& {
        return m_tmpSolverBodyPool[row.m_solverBodyIdB];
    };
    Worst worst;
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[i]];
        if (iteration < row.m_overrideNumSolverIterations) worst.Note(Solve<Kind::Hold>(bodyA(row), bodyB(row), row));
    }
    // Contacts and friction may be given fewer iterations than the joints.
    if (iteration >= info.m_numIterations) return worst.Value();

    for (int i = 0; i < jointCount; ++i) {
        btTypedConstraint& joint = *joints[i];
        if (!joint.isEnabled()) continue;
        const int a = getOrInitSolverBody(joint.getRigidBodyA(), info.m_timeStep);
        const int b = getOrInitSolverBody(joint.getRigidBodyB(), info.m_timeStep);
        joint.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    }
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int i = 0; i < contacts; ++i) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
        worst.Note(Solve<Kind::Push>(bodyA(row), bodyB(row), row));
    }
    // Friction holds at most in proportion to the push that its contact gives.
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int i = 0; i < frictions; ++i) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[i]];
        const btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (!(push > 0)) continue;
        row.m_lowerLimit = -(row.m_friction * push);
        row.m_upperLimit = row.m_friction * push;
        worst.Note(Solve<Kind::Hold>(bodyA(row), bodyB(row), row));
    }
    for (int i = 0; i < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[i];
        const btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (!(push > 0)) continue;
        btScalar most = row.m_friction * push;
        if (most > row.m_friction) most = row.m_friction;
        row.m_lowerLimit = -most;
        row.m_upperLimit = most;
        worst.Note(Solve<Kind::Hold>(bodyA(row), bodyB(row), row));
    }
    return worst.Value();
}

void VectorSolver::convertBodies(btCollisionObject** bodies, int bodyCount, const btContactSolverInfo& info) {
    _fixed.clear();
    _nearPoints.clear();
    _bodiesInLanes = 0;
    if (size_t(bodyCount) < FewestBodiesForWorkers || !PlaceBodies(bodies, bodyCount))
        return btSequentialImpulseConstraintSolver::convertBodies(bodies, bodyCount, info);
    // One more, for a fixed body that the plan may meet.
    Refit(m_tmpSolverBodyPool, bodyCount + 1);
    m_tmpSolverBodyPool.resizeNoInitialize(bodyCount);
    // The manifolds' points are counted here too, for the plan, which is made on one thread: what it needs is then
    // in a short list rather than spread over every point and body. The bodies' lanes are filled here as well when the
    // group may be worked on in lanes, since the warm start, the next to change the bodies, then works on the lanes.
    _fixed.resize(bodyCount);
    _nearPoints.resize(_manifoldCount);
    if (MayUseLanes(info)) {
        Refit(_laneBodies, bodyCount);
        _bodiesInLanes = bodyCount;
    }
    ParallelFor(bodyCount + _manifoldCount, BodiesPerSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (i < size_t(bodyCount)) {
                const btSolverBody& solverBody = SetUpBody(int(i), *bodies[i], info);
                _fixed[i] = solverBody.m_invMass.fuzzyZero();
                if (_bodiesInLanes) FillLane(_laneBodies[i], solverBody);
            } else {
                _nearPoints[i - bodyCount] = NearPoints(*_manifolds[i - bodyCount]);
            }
        }
    });
}

bool VectorSolver::PlaceBodies(btCollisionObject** bodies, int bodyCount) {
    for (int i = 0; i < bodyCount; ++i)
        bodies[i]->setCompanionId(-1);
    for (int i = 0; i < bodyCount; ++i) {
        const btRigidBody* body = btRigidBody::upcast(bodies[i]);
        // Bullet would give a fixed body the one solver body that they all share, and a body listed twice one.
        if (!body || !(body->getInvMass() || body->isKinematicObject()) || body->getCompanionId() >= 0) return false;
        bodies[i]->setCompanionId(i);
    }
    return true;
}

const btSolverBody& VectorSolver::SetUpBody(int place, btCollisionObject& object, const btContactSolverInfo& info) {
    btSolverBody& solverBody = m_tmpSolverBodyPool[place];
    initSolverBody(&solverBody, &object, info.m_timeStep);
    btRigidBody& body = *btRigidBody::upcast(&object);
    if (!body.getInvMass()) return solverBody;
    // The turning forces of a spinning body, as Bullet adds them.
    const int flags = body.getFlags();
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
        solverBody.m_externalTorqueImpulse -= body.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) *
                                              body.getInvInertiaTensorWorld() * info.m_timeStep;
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
        solverBody.m_externalTorqueImpulse += body.computeGyroscopicImpulseImplicit_World(info.m_timeStep);
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
        solverBody.m_externalTorqueImpulse += body.computeGyroscopicImpulseImplicit_Body(info.m_timeStep);
    return solverBody;
}

void VectorSolver::convertContacts(btPersistentManifold** manifolds, int manifoldCount,
                                   const btContactSolverInfo& info) {
    if (!PlanRows(manifolds, manifoldCount, info))
        return btSequentialImpulseConstraintSolver::convertContacts(manifolds, manifoldCount, info);

    // The rows are worked out apart from the warm start's impulses, the only part that changes the bodies, which are
    // given afterwards in Bullet's order.
    btContactSolverInfo unwarmed = info;
    unwarmed.m_solverMode &= ~SOLVER_USE_WARMSTARTING;
    const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
    // The rows' lanes are filled as the rows are set up, while these are at hand. The bodies set up by Bullet, or met
    // by the plan, are copied here.
    _inLanes = LanesFit(info);
    const int bodies = m_tmpSolverBodyPool.size();
    if (_inLanes) {
        Fit(_laneBodies, bodies);
        for (int i = _bodiesInLanes; i < bodies; ++i)
            FillLane(_laneBodies[i], m_tmpSolverBodyPool[i]);
        Refit(_contactLanes, m_tmpSolverContactConstraintPool.size());
        Refit(_frictionLanes, m_tmpSolverContactFrictionConstraintPool.size());
    }
    const bool few = _plan.size() < FewestManifoldsForWorkers;
    if (few) {
        for (const ManifoldRows& rows : _plan)
            FillRows(rows, info, unwarmed);
    } else {
        ParallelFor(_plan.size(), ManifoldsPerSlice, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                FillRows(_plan[i], info, unwarmed);
        });
    }
    if (!warm) return;
    if (_inLanes) return WarmStartLanes();
    if (few) {
        for (const ManifoldRows& rows : _plan)
            WarmStart(rows);
        return;
    }
    // Each body takes its impulses in Bullet's order, which is all that its sums depend on.
    ListManifoldsByBody();
    ParallelFor(bodies, BodiesPerSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            WarmStart(int(i));
    });
}

bool VectorSolver::MayUseLanes(const btContactSolverInfo& info) const {
    // Joints' rows and a shuffled order stay with the rows themselves.
    return !_jointCount &&
           !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
}

bool VectorSolver::LanesFit(const btContactSolverInfo& info) const {
    // So do rolling friction's.
    return MayUseLanes(info) && !m_tmpSolverNonContactConstraintPool.size() &&
           !m_tmpSolverContactRollingFrictionConstraintPool.size() && m_tmpSolverContactConstraintPool.size();
}

bool VectorSolver::PlanRows(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info) {
    _plan.clear();
    // A body that does not move gets its solver body when it is first met, so the bodies are found in Bullet's order.
    // Bullet finds them again, in the same order, if it sets up the rows itself after all.
    const int frictionRowsPerPoint = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1;
    int contacts = m_tmpSolverContactConstraintPool.size();
    int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold& manifold = *manifolds[i];
        const int a = SolverBodyOf(*manifold.getBody0(), info);
        const int b = SolverBodyOf(*manifold.getBody1(), info);
        // A pair of bodies that cannot move gets no rows.
        if (Fixed(a) && Fixed(b)) continue;
        const int near = _nearPoints.empty() ? NearPoints(manifold) : _nearPoints[i];
        if (near == RollingFriction) return false;
        // A manifold without a point near enough gets no rows.
        if (!near) continue;
        _plan.push_back({&manifold, a, b, contacts, near, frictions});
        contacts += near;
        frictions += near * frictionRowsPerPoint;
    }
    Fit(m_tmpSolverContactConstraintPool, contacts);
    Fit(m_tmpSolverContactFrictionConstraintPool, frictions);
    // Bullet's setup fills these next, with its order of the rows, at just the size that it needs.
    for (btAlignedObjectArray<int>* order : {&m_orderTmpConstraintPool, &m_orderFrictionConstraintPool})
        Refit(*order, std::max(contacts, frictions));
    return true;
}

int VectorSolver::SolverBodyOf(const btCollisionObject& object, const btContactSolverInfo& info) {
    const int placed = object.getCompanionId();
    return placed >= 0 ? placed : getOrInitSolverBody(const_cast<btCollisionObject&>(object), info.m_timeStep);
}

int VectorSolver::NearPoints(const btPersistentManifold& manifold) {
    int near = 0;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        // Rolling friction's rows depend on directions known only as they are set up.
        if (point.m_combinedRollingFriction > 0 || point.m_combinedSpinningFriction > 0) return RollingFriction;
        if (point.getDistance() <= manifold.getContactProcessingThreshold()) ++near;
    }
    return near;
}

bool VectorSolver::Fixed(int body) const {
    return size_t(body) < _fixed.size() ? _fixed[body] : m_tmpSolverBodyPool[body].m_invMass.fuzzyZero();
}

void VectorSolver::FillRows(const ManifoldRows& rows, const btContactSolverInfo& info,
                            const btContactSolverInfo& unwarmed) {
    btPersistentManifold& manifold = *rows.manifold;
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    const btSolverBody& bodyA = m_tmpSolverBodyPool[rows.bodyA];
    const btSolverBody& bodyB = m_tmpSolverBodyPool[rows.bodyB];
    const int mode = info.m_solverMode;
    const bool twoDirections = mode & SOLVER_USE_2_FRICTION_DIRECTIONS;
    int contact = rows.firstContact;
    int friction = rows.firstFriction;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& point = manifold.getContactPoint(j);
        if (!(point.getDistance() <= manifold.getContactProcessingThreshold())) continue;
        btSolverConstraint& row = m_tmpSolverContactConstraintPool[contact];
        row.m_solverBodyIdA = rows.bodyA;
        row.m_solverBodyIdB = rows.bodyB;
        row.m_originalContactPoint = &point;
        const btVector3 relativeA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
        const btVector3 relativeB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
        btVector3 speedA, speedB;
        bodyA.getVelocityInLocalPointNoDelta(relativeA, speedA);
        bodyB.getVelocityInLocalPointNoDelta(relativeB, speedB);
        const btVector3 speed = speedA - speedB;
        const btScalar speedAlong = point.m_normalWorldOnB.dot(speed);
        btScalar relaxation;
        setupContactConstraint(row, rows.bodyA, rows.bodyB, point, unwarmed, relaxation, relativeA, relativeB);
        if (mode & SOLVER_USE_WARMSTARTING) row.m_appliedImpulse = point.m_appliedImpulse * info.m_warmstartingFactor;
        row.m_frictionIndex = friction;
        if (_inLanes) FillLane(_contactLanes[contact], row);

        const auto addFriction = [&](const btVector3& direction, btScalar speedWanted = 0, btScalar give = 0) {
            btSolverConstraint& frictionRow = m_tmpSolverContactFrictionConstraintPool[friction];
            frictionRow.m_frictionIndex = contact;
            setupFrictionConstraint(frictionRow, direction, rows.bodyA, rows.bodyB, point, relativeA, relativeB,
                                    objectA, objectB, relaxation, info, speedWanted, give);
            if (_inLanes) {
                Lane& lane = _frictionLanes[friction];
                FillLane(lane, frictionRow);
                lane.friction = frictionRow.m_friction;
                lane.contact = contact;
            }
            ++friction;
        };
        const auto slant = [&](btVector3& direction) {
            applyAnisotropicFriction(objectA, direction, btCollisionObject::CF_ANISOTROPIC_FRICTION);
            applyAnisotropicFriction(objectB, direction, btCollisionObject::CF_ANISOTROPIC_FRICTION);
        };
        // Friction's directions, chosen as Bullet chooses them: against the sliding if there is any, otherwise any
        // two across the normal, unless the point keeps directions of its own.
        if (!(mode & SOLVER_ENABLE_FRICTION_DIRECTION_CACHING) ||
            !(point.m_contactPointFlags & BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED)) {
            point.m_lateralFrictionDir1 = speed - point.m_normalWorldOnB * speedAlong;
            const btScalar sliding = point.m_lateralFrictionDir1.length2();
            if (!(mode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) && sliding > SIMD_EPSILON) {
                point.m_lateralFrictionDir1 *= 1.f / btSqrt(sliding);
                slant(point.m_lateralFrictionDir1);
                addFriction(point.m_lateralFrictionDir1);
                if (twoDirections) {
                    point.m_lateralFrictionDir2 = point.m_lateralFrictionDir1.cross(point.m_normalWorldOnB);
                    point.m_lateralFrictionDir2.normalize();
                    slant(point.m_lateralFrictionDir2);
                    addFriction(point.m_lateralFrictionDir2);
                }
            } else {
                btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
                slant(point.m_lateralFrictionDir1);
                addFriction(point.m_lateralFrictionDir1);
                if (twoDirections) {
                    slant(point.m_lateralFrictionDir2);
                    addFriction(point.m_lateralFrictionDir2);
                    if (mode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION)
                        point.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
                }
            }
        } else {
            addFriction(point.m_lateralFrictionDir1, point.m_contactMotion1, point.m_frictionCFM);
            if (twoDirections) addFriction(point.m_lateralFrictionDir2, point.m_contactMotion2, point.m_frictionCFM);
        }
        ++contact;
    }
}

void VectorSolver::ListManifoldsByBody() {
    const int bodyCount = m_tmpSolverBodyPool.size();
    _firstOfBody.assign(bodyCount + 1, 0);
    for (const ManifoldRows& rows : _plan) {
        ++_firstOfBody[rows.bodyA + 1];
        if (rows.bodyB != rows.bodyA) ++_firstOfBody[rows.bodyB + 1];
    }
    for (int i = 0; i < bodyCount; ++i)
        _firstOfBody[i + 1] += _firstOfBody[i];
    _manifoldsOfBody.resize(_firstOfBody[bodyCount]);
    std::vector<int> next(_firstOfBody.begin(), _firstOfBody.end() - 1);
    for (int i = 0; i < int(_plan.size()); ++i) {
        _manifoldsOfBody[next[_plan[i].bodyA]++] = i;
        if (_plan[i].bodyB != _plan[i].bodyA) _manifoldsOfBody[next[_plan[i].bodyB]++] = i;
    }
}

void VectorSolver::WarmStart(const ManifoldRows& rows) {
    btSolverBody& bodyA = m_tmpSolverBodyPool[rows.bodyA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[rows.bodyB];
    for (int i = rows.firstContact; i < rows.firstContact + rows.contactCount; ++i) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
        if (bodyA.m_originalBody) PushA(bodyA, row);
        if (bodyB.m_originalBody) PushB(bodyB, row);
    }
}

void VectorSolver::WarmStart(int body) {
    btSolverBody& solverBody = m_tmpSolverBodyPool[body];
    if (!solverBody.m_originalBody) return;
    for (int k = _firstOfBody[body]; k < _firstOfBody[body + 1]; ++k) {
        const ManifoldRows& rows = _plan[_manifoldsOfBody[k]];
        for (int i = rows.firstContact; i < rows.firstContact + rows.contactCount; ++i) {
            const btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
            if (rows.bodyA == body) PushA(solverBody, row);
            if (rows.bodyB == body) PushB(solverBody, row);
        }
    }
}

void VectorSolver::WarmStartLanes() {
    LaneBody* bodies = &_laneBodies[0];
    const Lane* rows = &_contactLanes[0];
    const int rowCount = _contactLanes.size();
    for (int i = 0; i < rowCount; ++i)
        WarmStartLane(bodies, rows[i]);
}

void VectorSolver::FillLane(LaneBody& lane, const btSolverBody& body) {
    Store(lane.linear, body.m_deltaLinearVelocity);
    Store(lane.angular, body.m_deltaAngularVelocity);
    Store(lane.inverseMass, body.m_invMass);
    Store(lane.linearFactor, body.m_linearFactor);
    Store(lane.angularFactor, body.m_angularFactor);
    Store(lane.push, body.m_pushVelocity);
    Store(lane.turn, body.m_turnVelocity);
}

void VectorSolver::FillLane(Lane& lane, const btSolverConstraint& row) const {
    Store(lane.normalA, row.m_contactNormal1);
    Store(lane.turnA, row.m_relpos1CrossNormal);
    Store(lane.normalB, row.m_contactNormal2);
    Store(lane.turnB, row.m_relpos2CrossNormal);
    Store(lane.angularA, row.m_angularComponentA);
    Store(lane.angularB, row.m_angularComponentB);
    lane.target = row.m_rhs;
    lane.cfm = row.m_cfm;
    lane.effectiveMass = row.m_jacDiagABInv;
    lane.applied = row.m_appliedImpulse;
    lane.lower = row.m_lowerLimit;
    lane.upper = row.m_upperLimit;
    lane.overlapTarget = row.m_rhsPenetration;
    lane.appliedPush = row.m_appliedPushImpulse;
    lane.bodyA = row.m_solverBodyIdA;
    lane.bodyB = row.m_solverBodyIdB;
    lane.movesA = m_tmpSolverBodyPool[row.m_solverBodyIdA].m_originalBody;
    lane.movesB = m_tmpSolverBodyPool[row.m_solverBodyIdB].m_originalBody;
}

void VectorSolver::ReturnLane(int body) {
    const LaneBody& from = _laneBodies[body];
    btSolverBody& to = m_tmpSolverBodyPool[body];
    to.m_deltaLinearVelocity.setValue(from.linear[0], from.linear[1], from.linear[2]);
    to.m_deltaAngularVelocity.setValue(from.angular[0], from.angular[1], from.angular[2]);
    if (_overlapsOnRows) return;
    to.m_pushVelocity.setValue(from.push[0], from.push[1], from.push[2]);
    to.m_turnVelocity.setValue(from.turn[0], from.turn[1], from.turn[2]);
}

void VectorSolver::WriteBackContacts(size_t begin, size_t end, const btContactSolverInfo& info) {
    const bool twoDirections = info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS;
    for (size_t i = begin; i < end; ++i) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[int(i)];
        auto& point = *static_cast<btManifoldPoint*>(row.m_originalContactPoint);
        point.m_appliedImpulse = _contactLanes[int(i)].applied;
        point.m_appliedImpulseLateral1 = _frictionLanes[row.m_frictionIndex].applied;
        if (twoDirections) point.m_appliedImpulseLateral2 = _frictionLanes[row.m_frictionIndex + 1].applied;
    }
}

btScalar VectorSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int bodyCount,
                                                         btPersistentManifold** manifolds, int manifoldCount,
                                                         btTypedConstraint** joints, int jointCount,
                                                         const btContactSolverInfo& info, btIDebugDraw* drawer) {
    if (!_inLanes || !info.m_splitImpulse)
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
            bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info, drawer);
    _overlapsOnRows = true;
    const auto speeds = [&] {
        // Bullet's own loop, but for its overlaps' iterations, which come first there.
        const int most = std::max(m_maxOverrideNumSolverIterations, info.m_numIterations);
        for (int iteration = 0; iteration < most; ++iteration) {
            m_leastSquaresResidual = solveSingleIteration(iteration, bodies, bodyCount, manifolds, manifoldCount,
                                                          joints, jointCount, info, drawer);
            if (m_leastSquaresResidual <= info.m_leastSquaresResidualThreshold || iteration >= most - 1) break;
        }
    };
    // The two touch nothing of each other's, so a small group is solved on this thread rather than wake another.
    if (m_tmpSolverContactConstraintPool.size() < FewestContactsForTwoThreads) {
        speeds();
        SolveOverlaps(info);
        return 0;
    }
    ParallelFor(2, 1, [&](size_t begin, size_t end) {
        for (size_t part = begin; part < end; ++part)
            part == 0 ? speeds() : SolveOverlaps(info);
    });
    return 0;
}

void VectorSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject**, int, btPersistentManifold**, int,
                                                                 btTypedConstraint**, int,
                                                                 const btContactSolverInfo& info, btIDebugDraw*) {
    SolveOverlaps(info);
}

void VectorSolver::SolveOverlaps(const btContactSolverInfo& info) {
    if (!info.m_splitImpulse) return;
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        Worst worst;
        if (_inLanes && !_overlapsOnRows) {
            LaneBody* laneBodies = &_laneBodies[0];
            Lane* contacts = &_contactLanes[0];
            const int contactCount = _contactLanes.size();
            for (int i = 0; i < contactCount; ++i)
                worst.Note(SolveLane<Kind::Overlap>(laneBodies, contacts[i]));
        } else {
            for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
                const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
                worst.Note(Solve<Kind::Overlap>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
            }
        }
        if (worst.Value() <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

btScalar VectorSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                                     const btContactSolverInfo& info) {
    const size_t solverBodies = m_tmpSolverBodyPool.size();
    const size_t contacts = info.m_solverMode & SOLVER_USE_WARMSTARTING ? m_tmpSolverContactConstraintPool.size() : 0;
    if (std::exchange(_inLanes, false)) {
        // The contacts keep their impulses for the next step's warm start, straight from the lanes, on the other
        // cores while this one gives the bodies what they gained. The bodies are written here, since the main thread
        // reads them next, and finds them at hand; the lanes it worked on last are still at hand too.
        const auto writeContacts = [&](size_t begin, size_t end) { WriteBackContacts(begin, end, info); };
        const auto writeBodies = [&] {
            for (int i = 0; i < int(solverBodies); ++i) {
                ReturnLane(i);
                writeBackBodies(i, i + 1, info);
            }
        };
        ParallelFor(contacts, ContactsPerSlice, writeContacts, writeBodies);
    } else {
        if (solverBodies < FewestBodiesForWorkers)
            return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, bodyCount, info);
        writeBackJoints(0, m_tmpSolverNonContactConstraintPool.size(), info);
        // The contacts keep their impulses for the next step's warm start. The bodies are written here, since the main
        // thread reads them next, and finds them at hand.
        ParallelFor(contacts, ContactsPerSlice,
                    [&](size_t begin, size_t end) { writeBackContacts(int(begin), int(end), info); });
        writeBackBodies(0, int(solverBodies), info);
    }
    _overlapsOnRows = false;
    m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    return 0;
}

} // namespace pitfold::physics
