#pragma once

#include "engine/render/ParticleSystem.h"

namespace pitfold::ParticleAtlas {

/// White pictures of every `ParticleLook`, in one texture.
std::shared_ptr<Texture> GetTexture();
Rect UvOf(ParticleLook look);

} // namespace pitfold::ParticleAtlas
