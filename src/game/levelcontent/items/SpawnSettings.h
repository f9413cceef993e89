#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class FallingItemDefinition;

/// How an item template may be placed. Every item has one.
class SpawnSettings final : public Component {
public:
    void Describe(Fields& fields) override;

    std::shared_ptr<FallingItemDefinition> GetDefinition() const;
    /// The largest among the active items at or below this node; 0 when there is none.
    int GetLevel() const;
    int GetSize() const;

    /// The size at scale 1. Left at zero, it is measured from the model, and the item's collider is fitted to that.
    Vec3 Dimensions;
    /// Off for a template that shapes its own collider but has its `Dimensions` measured.
    bool FitsCollider = true;

    /// Notes for the level editor.
    bool IsItemSet = false;
    bool CanStartWithoutKinematic = true;
    bool CanBeRecursive = true;
    bool IsPhysical = false;
    bool CanBeUsedForLevelGeneration = true;
};

} // namespace pitfold
