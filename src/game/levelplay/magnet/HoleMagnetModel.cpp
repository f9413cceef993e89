/*
 * Ties each tuning value to the name it is described by. The names are spelled out apart from the
 * members, so renaming a member leaves its described name as it was.
 */
#include "game/levelplay/magnet/HoleMagnetModel.h"

namespace pitfold {

void HoleMagnetModel::Describe(Fields& fields) {
    fields("_attractionForceMinMax", AttractionForceMinMax);
    fields("_attractionYCurve", AttractionYCurve);
    fields("_attractionYForce", AttractionYForce);
    fields("_maxAttractionYForce", MaxAttractionYForce);
    fields("_attractionXZMaxSpeedCurve", AttractionXZMaxSpeedCurve);
    fields("_attractionXZMaxSpeedFactor", AttractionXZMaxSpeedFactor);
    fields("_attractionDistance", AttractionDistance);
    fields("_holePredictionFactor", HolePredictionFactor);
    fields("_itemRadiusToTargetYFactor", ItemRadiusToTargetYFactor);
    fields("_itemMinDimension", ItemMinDimension);
    fields("_bombMassFactor", BombMassFactor);
}

} // namespace pitfold
