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
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int bodyCount,
                                                       btPersistentManifold** manifolds, int manifoldCount,
                                                       btTypedConstraint** joints, int jointCount,
                                                       const btContactSolverInfo& info, btIDebugDraw* drawer) override;
    void convertContacts(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info) override;
    /// Many bodies are set up on all cores, each in the place that Bullet gives it.
    void convertBodies(btCollisionObject** bodies, int bodyCount, const btContactSolverInfo& info) override;
    /// Many contacts and bodies take their results on all cores: each writes only its own.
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
    void SetUpBody(int place, btCollisionObject& object, const btContactSolverInfo& info);
    bool PlanRows(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info);
    void FillRows(const ManifoldRows& rows, const btContactSolverInfo& info, const btContactSolverInfo& unwarmed);
    /// Bullet's warm start, manifold by manifold. Friction's rows start from nothing, as their setup leaves them.
    void WarmStart(const ManifoldRows& rows);
    /// The same pushes on one body alone, in the same order, from the manifolds listed for it.
    void WarmStart(int body);
    void ListManifoldsByBody();

    std::vector<ManifoldRows> _plan;
    /// The plan's manifolds of each solver body, in the plan's order: those of body i start at `_firstOfBody[i]`.
    std::vector<int> _firstOfBody;
    std::vector<int> _manifoldsOfBody;
};

} // namespace pitfold::physics
