/*
 * Names a surface's two settings for `Fields`.
 */
#include "engine/physics/PhysicsMaterial.h"

namespace pitfold {

void PhysicsMaterial::Describe(Fields& fields) {
    fields("friction", Friction);
    fields("bounciness", Bounciness);
}

} // namespace pitfold
