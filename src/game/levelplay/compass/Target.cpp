/*
 * Announces its enabling and disabling through a static event, so it needs no reference to the
 * component that draws for it.
 */
#include "game/levelplay/compass/Target.h"

#include "game/levelplay/compass/OffScreenIndicator.h"

namespace pitfold {

REGISTER_TYPE(Target);

void Target::Describe(Fields& fields) {
    fields("targetColor", TargetColor);
    fields("needBoxIndicator", NeedBoxIndicator);
    fields("needArrowIndicator", NeedArrowIndicator);
    fields("needDistanceText", NeedDistanceText);
}

// The straight distance in world units, depth included, which the indicator's label shows as
// metres.
float Target::GetDistanceFromCamera(Vec3 cameraPosition) const {
    return glm::distance(cameraPosition, GetNode()->Position());
}

void Target::OnEnable() {
    OffScreenIndicator::TargetStateChanged.Raise(this, true);
}

void Target::OnDisable() {
    OffScreenIndicator::TargetStateChanged.Raise(this, false);
}

} // namespace pitfold
