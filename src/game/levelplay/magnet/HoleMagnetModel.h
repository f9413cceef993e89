#pragma once

#include "engine/anim/Curve.h"

namespace pitfold {

/// The tuning of the improved magnet. Its curves run over closeness: 0 at the edge of the zone, 1 at the aim point.
struct HoleMagnetModel {
    Vec2 AttractionForceMinMax{5, 11};
    /// The height to float at, in item sizes. Its last value is also the height below which an item is left to fall.
    Curve AttractionYCurve;
    float AttractionYForce = 10;
    float MaxAttractionYForce = 10;
    /// The limit on an item's speed relative to the hole.
    Curve AttractionXZMaxSpeedCurve;
    float AttractionXZMaxSpeedFactor = 1;
    float AttractionDistance = 0.5f;
    /// How far ahead of the moving hole items aim.
    float HolePredictionFactor = 1;
    float ItemRadiusToTargetYFactor = 1;
    float ItemMinDimension = 1;
    /// Bombs in the zone are made heavy, so that the stream of items does not sweep them in.
    float BombMassFactor = 100;

    void Describe(Fields& fields);
};

} // namespace pitfold
