/*
 * Lends emitters from a pool and takes each back when it reports Finished, so a caller need not
 * return it.
 */
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"

#include "engine/ui/UiParticles.h"

namespace pitfold {

REGISTER_TYPE(GameVFX_ParticleImagePool);

// Create reads _emitterTemplate when it runs, as the field is not filled yet in the constructor.
GameVFX_ParticleImagePool::GameVFX_ParticleImagePool()
    : _pool({
          .Create = [this] { return CreateEmitter(); },
          .OnTake = [](const Ref<UiParticles>& fx) { fx->SetActive(true); },
          .OnRelease = [](const Ref<UiParticles>& fx) { fx->SetActive(false); },
          .OnDiscard = [](const Ref<UiParticles>& fx) { fx->GetNode()->Destroy(); },
      }) {}

void GameVFX_ParticleImagePool::Describe(Fields& fields) {
    fields("_emitterTemplate", _emitterTemplate);
}

Ref<UiParticles> GameVFX_ParticleImagePool::CreateEmitter() {
    const Ref<UiParticles> fx = _emitterTemplate.Instantiate(GetNode());
    // Subscribed once per emitter, at its creation: doing so at each take would release a reused
    // emitter several times.
    fx->Finished.Subscribe(this, [this, fx] { ReleaseFX(fx); });
    return fx;
}

} // namespace pitfold
