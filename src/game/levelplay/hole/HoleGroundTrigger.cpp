/*
 * Hides a ground decoration while trigger contact with it lasts and shows it again once contact
 * ends.
 */
#include "game/levelplay/hole/HoleGroundTrigger.h"

#include "engine/physics/Collider.h"
#include "game/levelcontent/ground/GroundDecorationElement.h"

namespace pitfold {

REGISTER_TYPE(HoleGroundTrigger);

namespace {

Ref<GroundDecorationElement> DecorationOf(Ref<Collider> collider) {
    // The tag is compared first, so other colliders are spared the search up their parents.
    if (collider->Tag() != GroundDecorationElement::ColliderTag) return nullptr;
    return collider->GetInParents<GroundDecorationElement>();
}

} // namespace

// Stay reports repeat during contact, so IsShown limits Hide to decorations still up.
void HoleGroundTrigger::OnTriggerStay(Ref<Collider> other) {
    if (const auto decoration = DecorationOf(other); decoration && decoration->IsShown) decoration->Hide();
}

void HoleGroundTrigger::OnTriggerExit(Ref<Collider> other) {
    if (const auto decoration = DecorationOf(other); decoration && !decoration->IsShown) decoration->Show();
}

} // namespace pitfold
