/*
 * Registers the ice block and its parameters, gives GameSettings the function that describes those
 * parameters, and sizes the block's node.
 */
#include "game/levelcontent/items/Mechanic_IceCube.h"

#include "game/config/GameSettings.h"

namespace pitfold {

REGISTER_TYPE(Mechanic_IceCube);
REGISTER_TYPE(MechanicParameters_IceCube);

namespace {

// The settings name the ice cubes' parameters, whose type is ours.
[[maybe_unused]] const bool SettingsDescribed = (
    GameSettings::DescribeIceCubeParameters =
        [](GameSettings& settings, Fields& fields) {
            fields("MechanicParameters_IceCube", settings.MechanicParameters_IceCube);
        },
    true);

} // namespace

void Mechanic_IceCube::Describe(Fields& fields) {
    fields("ScaleModifier", ScaleModifier);
}

// Sets the scale outright instead of multiplying the present one, so repeated calls do not add up.
// A scale of 2 with a modifier of 0.95 gives 1.9.
void Mechanic_IceCube::SetScale(float scale, float scaleModifier) {
    ScaleModifier = scaleModifier;
    GetNode()->SetLocalScale(scale * scaleModifier);
}

void MechanicParameters_IceCube::Describe(Fields& fields) {
    fields("Prefab", Prefab);
    fields("ScaleVariance", ScaleVariance);
}

} // namespace pitfold
