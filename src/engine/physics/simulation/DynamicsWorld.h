#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/simulation/Broadphase.h"
#include "engine/physics/simulation/Dispatcher.h"
#include "engine/physics/simulation/Islands.h"
#include "engine/physics/simulation/VectorSolver.h"

namespace pitfold::physics {

class Actor;

/// What Bullet's world is built from, as a base so that it is there first and goes last.
struct DynamicsWorldParts {
    btDefaultCollisionConfiguration Configuration;
    physics::Dispatcher Dispatcher{&Configuration};
    Broadphase Pairs;
    VectorSolver Solver;
};

/// Bullet's world, which walks its whole list of bodies several times a step. So it is given only those that move; the
/// others are in the broadphase alone, where they still get in the way. Those adrift are moved here, as Bullet would.
class DynamicsWorld final : private DynamicsWorldParts, public btDiscreteDynamicsWorld {
public:
    DynamicsWorld();

    using DynamicsWorldParts::Pairs;
    void Step(const std::vector<Actor*>& moving, float seconds);

private:
    /// The actors keep their own boxes up to date.
    void updateAabbs() override {}
    /// Bullet works out here where every body is headed, though only a swept body uses it, to find what it would pass
    /// through; the others are only readied for the step.
    void createPredictiveContacts(btScalar seconds) override;
    /// Hands the islands to the solver as Bullet does, at less cost.
    void solveConstraints(btContactSolverInfo& info) override;

    std::vector<btRigidBody*> _adrift;
    Islands _islands;
};

} // namespace pitfold::physics
