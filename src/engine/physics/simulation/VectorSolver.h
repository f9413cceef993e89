#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace pitfold::physics {

/// Bullet's solver with its rows worked out four lanes at a time, in loops that call them directly. Bullet is built
/// here without its vector code, and the iterations are most of the solver's time. Every sum is taken in the same order
/// as Bullet's own and the rows go in the same order, so the results are the same to the bit.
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
};

} // namespace pitfold::physics
