#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/physics/Joint.h"
#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {

/// The enabled joints, each with its constraint for as long as both its bodies are in the simulation.
class JointSet {
public:
    explicit JointSet(Simulation& simulation) : _simulation(simulation) {}

    void Add(Joint& joint) { _links.push_back({&joint}); }
    void Remove(const Joint& joint);
    /// Drops the constraints on that actor, which is going or has a new centre of mass.
    void Loosen(Actor& actor);
    /// Makes the constraints that are missing.
    void Tighten();
    /// A body that moves wakes the one that it is tied to.
    void WakePartners();

private:
    struct Link {
        Joint* joint;
        std::unique_ptr<btTypedConstraint> constraint;
        /// Set with the constraint. The second is null for the world.
        std::array<Actor*, 2> actors{};
    };

    void Loosen(Link& link);

    Simulation& _simulation;
    std::vector<Link> _links;
};

} // namespace pitfold::physics
