#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Material;

/// The light on the ground around the hole, in the ground skin's colour.
class HoleGroundGlow final : public Component {
public:
    void SetMaterial(AssetRef<Material> material);
};

} // namespace pitfold
