/*
 * Checks that VectorSolver gives the same bits as Bullet's sequential impulse solver, first on
 * lone constraint rows and then on whole heaps of bodies. The row test feeds random bodies and
 * rows to a function of each solver and compares what both return and write back. The heap test
 * builds two equal heaps from one seed, lets each solver work on its own copy for two steps, and
 * compares bodies and contact points after each step. Random numbers come from fixed seeds, so a
 * failing case comes back on the next run as long as the order of draws stays the same.
 */
#include "engine/physics/simulation/VectorSolver.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <gtest/gtest.h>

namespace pitfold::physics {
namespace {

/// Bullet's own rows, as its build here has them.
struct BulletRows : btSequentialImpulseConstraintSolver {
    // The overlap function sits in a protected member, so reaching it takes a derived class, while
    // the other two kinds of row have public getters.
    btSingleConstraintRowSolver Overlap() const { return m_resolveSplitPenetrationImpulse; }
};

// Makes the random input for the row test. Each call moves the one generator on, so an added or
// removed draw changes all the numbers that follow.
class Maker {
public:
    /// Any sign, and sizes from a thousandth to a thousand, with zero now and then.
    float Number() {
        if (Chance(0.05f)) return 0;
        // The exponent is drawn evenly, not the size, so each power of ten comes up equally often:
        // -3 gives 0.001, 0 gives 1, 3 gives 1000. Drawing the size itself would leave hardly any
        // numbers below 1.
        const float size = std::pow(10.f, std::uniform_real_distribution<float>(-3, 3)(_random));
        return Chance(0.5f) ? size : -size;
    }
    btVector3 Vector() { return {Number(), Number(), Number()}; }
    bool Chance(float p) { return std::uniform_real_distribution<float>(0, 1)(_random) < p; }

    void Fill(btSolverBody& body) {
        body = {};
        for (btVector3* v : {&body.m_deltaLinearVelocity, &body.m_deltaAngularVelocity, &body.m_pushVelocity,
                             &body.m_turnVelocity, &body.m_invMass})
            *v = Vector();
        body.m_linearFactor = Chance(0.8f) ? btVector3(1, 1, 1) : Vector();
        body.m_angularFactor = Chance(0.8f) ? btVector3(1, 1, 1) : Vector();
        // A fixed body has no body of its own and takes no impulse.
        static btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
        // Static, so the pointer stays good after the call. The row functions ask only whether
        // there is a body behind the solver body, so one can stand behind them all.
        static btRigidBody someBody(info);
        body.m_originalBody = Chance(0.8f) ? &someBody : nullptr;
    }

    void Fill(btSolverConstraint& row) {
        row = {};
        for (btVector3* v : {&row.m_relpos1CrossNormal, &row.m_contactNormal1, &row.m_relpos2CrossNormal,
                             &row.m_contactNormal2, &row.m_angularComponentA, &row.m_angularComponentB})
            *v = Vector();
        // The impulses so far are drawn apart from the limits, so a row may start out beyond them
        // and has to be brought back.
        row.m_appliedImpulse = Number();
        row.m_appliedPushImpulse = Number();
        row.m_jacDiagABInv = Number();
        row.m_rhs = Number();
        // Bullet skips an overlap row whose right side is zero, so this needs to come up often
        // enough to test that early way out.
        row.m_rhsPenetration = Chance(0.3f) ? 0 : Number();
        row.m_cfm = Chance(0.5f) ? 0 : Number();
        // Limits that the sum falls below, above or between, about as often.
        row.m_lowerLimit = Chance(0.5f) ? 0 : -std::abs(Number());
        // The lower limit is at most zero and the upper at least zero, so the two never cross.
        row.m_upperLimit = std::abs(Number());
    }

private:
    std::mt19937 _random{7};
};

// Compares the 12 bytes of x, y and z and leaves out the fourth float, which is only padding. By
// bits, 0 and -0 differ, while a NaN equals another with the same bits, the reverse of what ==
// would say.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 12) == 0;
}

// Looks only at the four velocities, which are what solving a row changes in a body. Masses and
// factors are input.
bool SameBits(const btSolverBody& a, const btSolverBody& b) {
    return SameBits(a.m_deltaLinearVelocity, b.m_deltaLinearVelocity) &&
           SameBits(a.m_deltaAngularVelocity, b.m_deltaAngularVelocity) &&
           SameBits(a.m_pushVelocity, b.m_pushVelocity) && SameBits(a.m_turnVelocity, b.m_turnVelocity);
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(VectorSolverTest, EveryKindOfRowComesOutAsBulletsOwnToTheBit) {
    BulletRows bullet;
    // Each pair holds Bullet's function first and its counterpart second. The place in this list
    // is the kind printed when a check fails.
    const std::pair<btSingleConstraintRowSolver, btSingleConstraintRowSolver> kinds[] = {
        {bullet.getScalarConstraintRowSolverGeneric(), VectorSolver::SolveRow},
        {bullet.getScalarConstraintRowSolverLowerLimit(), VectorSolver::SolvePushRow},
        {bullet.Overlap(), VectorSolver::SolveOverlapRow},
    };
    // One maker serves all three kinds in turn, so the numbers a kind gets depend on the kinds run
    // before it.
    Maker maker;
    for (int kind = 0; kind < 3; ++kind) {
        const auto [theirs, ours] = kinds[kind];
        for (int i = 0; i < 3000; ++i) {
            btSolverBody a, b;
            btSolverConstraint row;
            maker.Fill(a);
            maker.Fill(b);
            maker.Fill(row);
            // Now and then both sides of the row are one body.
            const bool oneBody = maker.Chance(0.05f);
            // Both functions write into their arguments, so the copies have to be taken before the
            // first call.
            btSolverBody a2 = a, b2 = b;
            btSolverConstraint row2 = row;
            // With one body on both sides, both references name the same object, so what is
            // written for one side shows up in the other. Code that loads both sides first and
            // stores them last could lose one of the two changes here.
            const float expected = theirs(a, oneBody ? a : b, row);
            const float got = ours(a2, oneBody ? a2 : b2, row2);
            ASSERT_TRUE(SameBits(expected, got)) << kind << " " << i << ": " << expected << " against " << got;
            ASSERT_TRUE(SameBits(a, a2) && SameBits(b, b2)) << kind << " " << i;
            ASSERT_TRUE(SameBits(row.m_appliedImpulse, row2.m_appliedImpulse) &&
                        SameBits(row.m_appliedPushImpulse, row2.m_appliedPushImpulse))
                << kind << " " << i;
        }
    }
}

/// A heap of boxes pressed against one another and against boxes that do not move, with contacts as the narrow phase
/// leaves them: some too far apart to count, some with friction directions of their own, all with impulses from the
/// step before. One seed makes the same heap every time.
class Heap {
public:
    // Bodies come first, as the manifolds refer to them. 12 manifolds get the least count of 10
    // bodies, and 700 get 233, or about six manifolds on each.
    Heap(unsigned seed, int manifoldCount, float rollingShare) : _random(seed), _rollingShare(rollingShare) {
        // A few manifolds on each body, or the heap would fly apart.
        const int bodyCount = std::max(manifoldCount / 3, 10);
        for (int i = 0; i < bodyCount; ++i)
            AddBody();
        for (int i = 0; i < manifoldCount; ++i) {
            // The step from a to b is between 1 and bodyCount - 1, so a body never meets itself.
            // With 10 bodies, a = 7 and a draw of 8 give 16 % 10 = 6. This needs at least two
            // bodies.
            const int a = Whole(bodyCount), b = (a + 1 + Whole(bodyCount - 1)) % bodyCount;
            AddManifold(*_bodies[a], *_bodies[b]);
        }
    }

    /// Solves the heap as an island of its moving bodies.
    void Solve(btSequentialImpulseConstraintSolver& solver, int solverMode) {
        // Contacts that close slower than the restitution threshold do not bounce. Speeds go up to
        // 3 along each axis, so a threshold of 2 leaves contacts on both sides of it.
        btContactSolverInfo info;
        info.m_timeStep = 0.02f;
        info.m_numIterations = 6;
        info.m_erp2 = 0.5f;
        info.m_restitutionVelocityThreshold = 2;
        info.m_solverMode = solverMode;
        solver.solveGroup(_moving.data(), int(_moving.size()), _manifolds.data(), int(_manifolds.size()), nullptr, 0,
                          info, nullptr, nullptr);
    }

    /// Where the first difference lies, or nothing if the two heaps are the same to the bit.
    std::string Difference(const Heap& other) const {
        // Walks this heap's lists and uses the same indices in the other, so both must be built
        // from the same arguments.
        for (size_t i = 0; i < _bodies.size(); ++i) {
            // Looking at one body for wild numbers is enough: if only the other's had gone wild,
            // the bits compared below would differ.
            const btRigidBody &a = *_bodies[i], &b = *other._bodies[i];
            // Bits of numbers gone wild would not be worth comparing.
            if (!std::isfinite(a.getLinearVelocity().length2() + a.getAngularVelocity().length2()))
                return "body " + std::to_string(i) + " flew apart";
            if (!SameBits(a.getLinearVelocity(), b.getLinearVelocity()) ||
                !SameBits(a.getAngularVelocity(), b.getAngularVelocity()) ||
                !SameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()) ||
                !SameBits(a.getWorldTransform().getBasis()[0], b.getWorldTransform().getBasis()[0]) ||
                !SameBits(a.getWorldTransform().getBasis()[1], b.getWorldTransform().getBasis()[1]) ||
                !SameBits(a.getWorldTransform().getBasis()[2], b.getWorldTransform().getBasis()[2]))
                return "body " + std::to_string(i);
        }
        for (size_t i = 0; i < _manifolds.size(); ++i)
            for (int j = 0; j < _manifolds[i]->getNumContacts(); ++j) {
                // The solver leaves impulses here for the next step's warm start, and in some
                // modes friction directions and flags too, so a difference here would spread to
                // the bodies a step later.
                const btManifoldPoint &a = _manifolds[i]->getContactPoint(j),
                                      &b = other._manifolds[i]->getContactPoint(j);
                if (!SameBits(a.m_appliedImpulse, b.m_appliedImpulse) ||
                    !SameBits(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1) ||
                    !SameBits(a.m_appliedImpulseLateral2, b.m_appliedImpulseLateral2) ||
                    !SameBits(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1) ||
                    !SameBits(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2) ||
                    a.m_contactPointFlags != b.m_contactPointFlags)
                    return "manifold " + std::to_string(i) + " point " + std::to_string(j);
            }
        return {};
    }

private:
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
    // The distribution includes its upper end, hence the - 1. Whole(4) gives 0 to 3, and below
    // must be at least 1.
    int Whole(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_random); }
    bool Chance(float p) { return Between(0, 1) < p; }
    btVector3 Vector(float size) { return {Between(-size, size), Between(-size, size), Between(-size, size)}; }

    void AddBody() {
        // A few are fixed, a few are moved by the game, and some turn or slide only along some axes.
        const bool fixed = Chance(0.1f), kinematic = !fixed && Chance(0.05f);
        // Bullet takes zero mass to mean a body that impulses cannot move.
        const float mass = fixed || kinematic ? 0 : Between(0.2f, 5);
        btVector3 inertia(0, 0, 0);
        if (mass) _shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo construction(mass, nullptr, &_shape, inertia);
        construction.m_startWorldTransform.setOrigin(Vector(1));
        construction.m_startWorldTransform.setRotation(btQuaternion(Vector(1).normalized(), Between(0, 6)));
        // Held by pointer so that a body keeps its address while the vector grows, since _moving
        // and the manifolds point to it.
        auto& body = *_bodies.emplace_back(std::make_unique<btRigidBody>(construction));
        if (kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body gets speeds despite its zero mass, so contacts must reckon with the
        // motion of a body they cannot push.
        if (!fixed) {
            body.setLinearVelocity(Vector(3));
            body.setAngularVelocity(Vector(3));
        }
        if (mass) {
            // The factors have to be set before the force and torque, because Bullet multiplies by
            // them at the moment these are added.
            if (Chance(0.1f)) body.setLinearFactor(btVector3(1, Between(0, 1), 1));
            if (Chance(0.1f)) body.setAngularFactor(btVector3(Between(0, 1), Between(0, 1), Between(0, 1)));
            body.applyCentralForce(Vector(20));
            body.applyTorque(Vector(5));
            // Bodies without mass stay out of the island, and the solver meets them only through
            // the manifolds.
            _moving.push_back(&body);
        }
    }

    void AddManifold(btRigidBody& a, btRigidBody& b) {
        constexpr float breaking = 0.04f;
        // The solver passes over points farther apart than this. A point at 0.03 is dropped under
        // 0.01 and kept under BT_LARGE_FLOAT.
        const float processing = Chance(0.2f) ? 0.01f : BT_LARGE_FLOAT;
        auto& manifold = *_owned.emplace_back(std::make_unique<btPersistentManifold>(&a, &b, 0, breaking, processing));
        _manifolds.push_back(&manifold);
        // One to four points, as four is the most a Bullet manifold holds.
        const int points = 1 + Whole(4);
        for (int i = 0; i < points; ++i) {
            // The deeper overlaps are undone apart from the speeds.
            btManifoldPoint point(Vector(0.5f), Vector(0.5f), Vector(1).normalized(), Between(-0.1f, breaking));
            point.m_positionWorldOnA = a.getWorldTransform().getOrigin() + Vector(0.7f);
            // Keeps the two positions in line with the distance along the normal. At a distance of
            // -0.05, the point on B lies 0.05 further along the normal than the one on A, which is
            // an overlap.
            point.m_positionWorldOnB = point.m_positionWorldOnA - point.m_normalWorldOnB * point.getDistance();
            point.m_combinedFriction = Chance(0.1f) ? 0 : Between(0, 1);
            point.m_combinedRestitution = Chance(0.5f) ? 0 : Between(0, 0.8f);
            if (Chance(_rollingShare)) {
                point.m_combinedRollingFriction = Between(0, 0.1f);
                point.m_combinedSpinningFriction = Between(0, 0.1f);
            }
            point.m_appliedImpulse = Between(0, 2);
            point.m_appliedImpulseLateral1 = Between(-1, 1);
            point.m_appliedImpulseLateral2 = Between(-1, 1);
            // The flag marks the directions as already chosen, which counts only in the modes that
            // keep friction directions. In the others the solver works them out anew.
            if (Chance(0.2f)) {
                point.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
                point.m_lateralFrictionDir1 = Vector(1).normalized();
                point.m_lateralFrictionDir2 = point.m_lateralFrictionDir1.cross(point.m_normalWorldOnB).normalized();
                point.m_contactMotion1 = Between(-1, 1);
                point.m_frictionCFM = Chance(0.5f) ? 0 : Between(0, 0.1f);
            }
            manifold.addManifoldPoint(point);
        }
    }

    std::mt19937 _random;
    float _rollingShare;
    // Shared by all bodies and declared before them, so it is destroyed after them.
    btBoxShape _shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<btCollisionObject*> _moving;
    std::vector<btPersistentManifold*> _manifolds;
    // Owns the manifolds that _manifolds lists in the same order, as solveGroup wants an array of
    // plain pointers. Declared after the bodies, so the manifolds go first.
    std::vector<std::unique_ptr<btPersistentManifold>> _owned;
};

TEST(VectorSolverTest, AHeapComesOutAsFromBulletsOwnSolverToTheBit) {
    // Few manifolds are set up on the main thread alone, many on all cores.
    const int manifoldCounts[] = {12, 700};
    struct Case {
        const char* name;
        int mode;
        float rollingShare;
    };
    // Each mode replaces Bullet's default flags as a whole. Without warm starting, the impulses
    // stored in the points must not influence the result.
    const Case cases[] = {
        {"usual", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, 0},
        {"cold", SOLVER_SIMD, 0},
        {"two directions", SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS, 0},
        {"kept directions", SOLVER_USE_WARMSTARTING | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING, 0},
        {"fixed directions",
         SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
             SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION,
         0},
        // Bullet sets up rolling friction's rows itself.
        {"rolling", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, 0.01f},
    };
    for (const int manifoldCount : manifoldCounts)
        for (const auto& [name, mode, rollingShare] : cases)
            for (unsigned seed = 1; seed <= 3; ++seed) {
                // Solving changes a heap, so each solver gets its own, equal to the other because
                // all three arguments are.
                Heap theirs(seed, manifoldCount, rollingShare), ours(seed, manifoldCount, rollingShare);
                btSequentialImpulseConstraintSolver bullet;
                VectorSolver solver;
                // A second step starts from what the first left in the manifolds.
                for (int step = 0; step < 2; ++step) {
                    theirs.Solve(bullet, mode);
                    ours.Solve(solver, mode);
                    // Comparing after each step shows whether the results part in the first step
                    // or only once stored impulses are taken up again.
                    ASSERT_EQ(theirs.Difference(ours), "")
                        << name << ", " << manifoldCount << " manifolds, seed " << seed << ", step " << step;
                }
            }
}

} // namespace
} // namespace pitfold::physics
