#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/RangeMinMax.h"

namespace pitfold {

/// An area to scatter decorations over: that of its renderer, which need not be enabled.
class GroundDecorationPlane final : public Component {
public:
    void Describe(Fields& fields) override;
    Bounds GetBounds() const;

    /// The offset from each point of the grid.
    RangeMinMax Position{-1, 1};
    RangeMinMax Height;
    RangeMinMax Scale{1, 2};
    /// The scale follows the hole's level through its range, instead of being drawn from it.
    bool ScaleWithLevel = false;
    bool FollowRotation = false;
    bool RestraintBetweenBounds = false;
    /// The share of the grid's points that get one, from 0 to 1.
    float SpawnPercent = 0.1f;
    std::vector<Prefab<>> Prefabs;
};

} // namespace pitfold
