/*
 * Puts a given material on the renderer beside it; an empty reference keeps the current one.
 */
#include "game/levelplay/hole/HoleGroundGlow.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace pitfold {

REGISTER_TYPE(HoleGroundGlow);

void HoleGroundGlow::SetMaterial(AssetRef<Material> material) {
    if (material) Get<Renderer>()->SetMaterial(std::move(material));
}

} // namespace pitfold
