/*
 * Sets its own node and those of the colliders below it to "Untagged" at start; their layers stay
 * as they are.
 */
#include "game/levelcontent/items/FallingItemDisable.h"

#include "engine/physics/Collider.h"

namespace pitfold {

REGISTER_TYPE(FallingItemDisable);

void FallingItemDisable::Start() {
    constexpr const char* untagged = "Untagged";
    GetNode()->SetTag(untagged);
    for (const Ref<Collider>& collider : GetAllInChildren<Collider>())
        collider->GetNode()->SetTag(untagged);
}

} // namespace pitfold
