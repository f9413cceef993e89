#pragma once

#include "engine/scene/Template.h"

namespace pitfold {

class GroundElement;
class Material;

struct AddressableGroundElement {
    std::string Id;
    pitfold::Prefab<GroundElement> Prefab;

    void Describe(Fields& fields);
};

/// One look for the ground: a template for each element id. The skin "Fruits" is a file "FruitsSkin" below "grounds/".
class GroundSkinParameters final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Unset when the skin has no such element.
    Prefab<GroundElement> GetGroundWithId(std::string_view id) const;
    bool HasGroundWithId(std::string_view id) const;

    std::string Id;
    AssetRef<Material> PlayerGlowMaterial;
    /// A template whose children are `GroundDecorationPlane`s; may be unset.
    Prefab<> Decorations;

private:
    std::vector<AddressableGroundElement> _addressableGroundElements;
};

} // namespace pitfold
