#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class FallingItemDefinition;

/// The collider that an item gets, fitted to its model. `Round` is a ball, or a hull if the model is far from one.
/// With `Own` the template brings its colliders.
enum class ItemShape { Own, Round, Box, Cylinder, Hull };
ENUM_NAMES(ItemShape, Own, Round, Box, Cylinder, Hull)

/// The size and shape of an item. Every item template has one.
class SpawnSettings final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Sizes the model, measures it and adds the collider. It does nothing once `Dimensions` is set.
    void FitToModel();
    /// The box around the meshes, in the item's own space.
    std::optional<Bounds> MeasureModel() const;

    std::shared_ptr<FallingItemDefinition> GetDefinition() const;
    /// The largest among the active items at or below this node; 0 when there is none.
    int GetLevel() const;
    int GetSize() const;

    /// The size at scale 1.
    Vec3 Dimensions;
    /// If set, the node "model" is scaled to this width, and stood on the item's origin or else centred on it.
    float Width = 0;
    bool Centered = false;
    ItemShape Shape = ItemShape::Own;

    /// Notes for the level editor.
    bool IsItemSet = false;
    bool CanStartWithoutKinematic = true;
    bool CanBeRecursive = true;
    bool IsPhysical = false;
    bool CanBeUsedForLevelGeneration = true;

private:
    void ResizeModel(const Bounds& bounds) const;
    void AddCollider(const Bounds& bounds) const;
    std::vector<Vec3> HullPoints() const;
};

} // namespace pitfold
