#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace pitfold::physics {

/// Hands the world's islands to the solver as Bullet's island manager and its world do: the same islands wake or fall
/// asleep, and the solver gets the same bodies, manifolds and joints, in the same orders and batches, so the results
/// are the same to the bit. Bullet sorts the manifolds by island with comparisons that look the island up through both
/// bodies each time; here each manifold's island is looked up once, and the same sort runs on those numbers, its large
/// halves on two threads.
class Islands {
public:
    /// Whether the world is set up in the one way that this replaces.
    static bool Handles(btSimulationIslandManager& manager, const btCollisionWorld& world,
                        const btContactSolverInfo& info);
    void Solve(btSimulationIslandManager& manager, btCollisionWorld& world, btConstraintSolver& solver,
               const btAlignedObjectArray<btTypedConstraint*>& joints, const btContactSolverInfo& info,
               btIDebugDraw* drawer);

private:
    /// Small, so that the sort moves little.
    struct Manifold {
        int island;
        int index;
    };

    /// An island sleeps when none of its bodies is awake, and a body left sleeping in an island that is awake wakes.
    static void WakeOrSleep(btUnionFind& islands, btCollisionObjectArray& objects);
    /// The manifolds that the solver will see, each with its island. A body moved by the game wakes what it touches.
    void GatherManifolds(btDispatcher& dispatcher);
    /// Adds an island that is awake to the batch, which goes to the solver once it holds enough.
    void Add(int island, int manifoldBegin, int manifoldEnd);
    void SolveBatch();

    /// The manifolds that the solver will see, in the dispatcher's order, and then their places sorted by island.
    btAlignedObjectArray<btPersistentManifold*> _gathered;
    btAlignedObjectArray<Manifold> _manifolds;
    /// The world's joints by island.
    btAlignedObjectArray<btTypedConstraint*> _joints;
    btAlignedObjectArray<btCollisionObject*> _batchBodies;
    btAlignedObjectArray<btPersistentManifold*> _batchManifolds;
    btAlignedObjectArray<btTypedConstraint*> _batchJoints;
    btConstraintSolver* _solver = nullptr;
    btDispatcher* _dispatcher = nullptr;
    const btContactSolverInfo* _info = nullptr;
    btIDebugDraw* _drawer = nullptr;
};

} // namespace pitfold::physics
