#include "game/levelcontent/items/Mechanic_IceCube.h"

namespace pitfold {

REGISTER_TYPE(Mechanic_IceCube);
REGISTER_TYPE(MechanicParameters_IceCube);

void Mechanic_IceCube::Describe(Fields& fields) {
    fields("ScaleModifier", ScaleModifier);
}

void Mechanic_IceCube::SetScale(float scale, float scaleModifier) {
    ScaleModifier = scaleModifier;
    GetNode()->SetLocalScale(scale * scaleModifier);
}

void MechanicParameters_IceCube::Describe(Fields& fields) {
    fields("Prefab", Prefab);
    fields("ScaleVariance", ScaleVariance);
}

} // namespace pitfold
