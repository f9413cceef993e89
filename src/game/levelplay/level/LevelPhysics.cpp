/*
 * Applies a level's gravity, solver iterations and layer collisions to the engine's physics each
 * time the component is enabled.
 */
#include "game/levelplay/level/LevelPhysics.h"

#include "engine/physics/Physics.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {

REGISTER_TYPE(LevelPhysics);

void LevelPhysics::Describe(Fields& fields) {
    fields("_gravity", _gravity);
    fields("_solverIterations", _solverIterations);
    fields("_collisions", _collisions);
}

void LevelPhysics::OnEnable() {
    Physics::SetGravity(-Math::Up * _gravity);
    // Start-up has applied the remote settings, when they are to be used.
    if (!DVR::OverridePhysicsTimestep().Value()) Physics::SetSolverIterations(_solverIterations);
    // All listed layers are cleared before any pair is set. A pair holds for both of its layers,
    // so clearing the second layer after setting the pair would undo it.
    for (const auto& [layer, others] : _collisions)
        Physics::SetLayerCollisions(Layers::Index(layer), {});
    for (const auto& [layer, others] : _collisions)
        for (const std::string& other : others)
            Physics::SetLayersCollide(layer, other, true);
}

} // namespace pitfold
