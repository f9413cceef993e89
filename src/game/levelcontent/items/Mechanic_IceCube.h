/*
 * Declares an ice block that can be resized, and the asset with its prefab and a range of scale
 * factors around 1.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/RangeMinMax.h"

namespace pitfold {

/// A block of ice around an item.
class Mechanic_IceCube final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetScale(float scale, float scaleModifier);

    // The modifier of the last SetScale. Writing it directly does not resize the node.
    float ScaleModifier = 0;
};

class MechanicParameters_IceCube final : public Asset {
public:
    void Describe(Fields& fields) override;

    pitfold::Prefab<Mechanic_IceCube> Prefab;
    RangeMinMax ScaleVariance{0.95f, 1.05f};
};

} // namespace pitfold
