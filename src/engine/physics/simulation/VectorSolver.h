#pragma once

#include <vector>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace pitfold::physics {

/// Bullet's solver with its rows worked out four lanes at a time, in loops that call them directly. Bullet is built
/// here without its vector code, and the iterations are most of the solver's time. Every sum is taken in the same order
/// as Bullet's own and the rows go in the same order, so the results are the same to the bit. The contacts' rows are
/// set up on all cores, each manifold's where Bullet would put it.
class VectorSolver final : public btSequentialImpulseConstraintSolver {
public:
    /// A row that pushes the bodies apart or holds them together, within its limits.
    static btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
    /// A contact's row, which only ever pushes.
    static btScalar SolvePushRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
    /// A contact's row for the push that undoes an overlap without leaving speed behind.
    static btScalar SolveOverlapRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);

protected:
    /// Bullet chooses its own rows again whenever the solver's mode changes, which it checks here.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                                          int manifoldCount, btTypedConstraint** joints, int jointCount,
                                          const btContactSolverInfo& info, btIDebugDraw* drawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int bodyCount,
                                  btPersistentManifold** manifolds, int manifoldCount, btTypedConstraint** joints,
                                  int jointCount, const btContactSolverInfo& info, btIDebugDraw* drawer) override;
    /// The overlaps' iterations change only the bodies' push and turn and the contacts' pushes, which the speeds'
    /// iterations never read, and they read nothing that those change. So, when the speeds are worked out on the lanes,
    /// the overlaps are worked out at the same time on another core, on Bullet's own rows and bodies.
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int bodyCount,
                                               btPersistentManifold** manifolds, int manifoldCount,
                                               btTypedConstraint** joints, int jointCount,
                                               const btContactSolverInfo& info, btIDebugDraw* drawer) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int bodyCount,
                                                       btPersistentManifold** manifolds, int manifoldCount,
                                                       btTypedConstraint** joints, int jointCount,
                                                       const btContactSolverInfo& info, btIDebugDraw* drawer) override;
    void convertContacts(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info) override;
    /// Many bodies are set up on all cores, each in the place that Bullet gives it.
    void convertBodies(btCollisionObject** bodies, int bodyCount, const btContactSolverInfo& info) override;
    /// Many contacts take their results on all cores: each writes only its own.
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                           const btContactSolverInfo& info) override;

private:
    /// Where a manifold's rows go: a contact row for each of its points that is near enough, and one or two friction
    /// rows for each of those, in the same order in their own pool.
    struct ManifoldRows {
        btPersistentManifold* manifold;
        int bodyA, bodyB;
        int firstContact, contactCount;
        int firstFriction;
    };

    /// Gives each body the next solver body, as Bullet would, unless some body would share one or have none.
    bool PlaceBodies(btCollisionObject** bodies, int bodyCount);
    const btSolverBody& SetUpBody(int place, btCollisionObject& object, const btContactSolverInfo& info);
    bool PlanRows(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info);
    /// Bullet's lookup of a body's solver body, which it gives a body that was not placed; a placed body's is known
    /// without the call.
    int SolverBodyOf(const btCollisionObject& object, const btContactSolverInfo& info);
    /// How many of the manifold's points are near enough for rows, or `RollingFriction` if one has that.
    static int NearPoints(const btPersistentManifold& manifold);
    static constexpr int RollingFriction = -1;
    /// Whether the solver body does not move, which it keeps through the whole group.
    bool Fixed(int body) const;
    void FillRows(const ManifoldRows& rows, const btContactSolverInfo& info, const btContactSolverInfo& unwarmed);
    /// Bullet's warm start, manifold by manifold. Friction's rows start from nothing, as their setup leaves them.
    void WarmStart(const ManifoldRows& rows);
    /// The same pushes on one body alone, in the same order, from the manifolds listed for it.
    void WarmStart(int body);
    void ListManifoldsByBody();
    /// The warm start on the lanes, on this thread, in Bullet's order: one sweep over the contacts costs less than
    /// waking the threads, and leaves the lanes at hand for the iterations.
    void WarmStartLanes();

    /// What the iterations read and change of a contact's or a friction's row, in a smaller and aligned copy.
    struct alignas(16) Lane {
        float normalA[4], turnA[4], normalB[4], turnB[4], angularA[4], angularB[4];
        float target, cfm, effectiveMass, applied;
        float lower, upper;
        /// A contact's overlap and the push that undoes it; a friction's share of its contact's push, and the contact.
        union {
            float overlapTarget;
            float friction;
        };
        union {
            float appliedPush;
            int contact;
        };
        int bodyA, bodyB;
        /// Which sides take impulses: a fixed body's speeds stay nothing.
        bool movesA, movesB;
    };
    /// A solver body's speeds and what scales its impulses, in less than half the room.
    struct alignas(16) LaneBody {
        float linear[4], angular[4], inverseMass[4], linearFactor[4], angularFactor[4], push[4], turn[4];
    };

    /// Whether the group holds only contacts, whose rows the iterations can then work on in lanes; known before the
    /// rows are set up, and for sure after.
    bool MayUseLanes(const btContactSolverInfo& info) const;
    bool LanesFit(const btContactSolverInfo& info) const;
    void FillLane(Lane& lane, const btSolverConstraint& row) const;
    static void FillLane(LaneBody& lane, const btSolverBody& body);
    /// Gives the solver body back what the iterations changed of it.
    void ReturnLane(int body);
    void SolveOverlaps(const btContactSolverInfo& info);
    /// Bullet's write-back of the contacts' impulses, which it reads from the lanes.
    void WriteBackContacts(size_t begin, size_t end, const btContactSolverInfo& info);

    /// The group's manifolds, and what was found of them and of its bodies as the bodies were set up; empty when those
    /// were set up by Bullet.
    btPersistentManifold** _manifolds = nullptr;
    int _manifoldCount = 0;
    std::vector<int> _nearPoints;
    std::vector<char> _fixed;
    std::vector<ManifoldRows> _plan;
    /// The plan's manifolds of each solver body, in the plan's order: those of body i start at `_firstOfBody[i]`.
    std::vector<int> _firstOfBody;
    std::vector<int> _manifoldsOfBody;
    /// A group with joints keeps to Bullet's rows.
    int _jointCount = 0;
    /// How many of the solver bodies were copied into lanes as they were set up.
    int _bodiesInLanes = 0;
    /// Whether this group's iterations work on the lanes, which then hold its state until the finish.
    bool _inLanes = false;
    /// Whether the overlaps were worked out on the rows rather than on the lanes, which then hold only the speeds.
    bool _overlapsOnRows = false;
    /// Filled afresh for each group, so not cleared when they grow.
    btAlignedObjectArray<LaneBody> _laneBodies;
    btAlignedObjectArray<Lane> _contactLanes;
    btAlignedObjectArray<Lane> _frictionLanes;
};

} // namespace pitfold::physics
