#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class UiParticles;

/// Emitters that come back by themselves when their last particle has gone.
class GameVFX_ParticleImagePool final : public Component {
public:
    GameVFX_ParticleImagePool();
    void Describe(Fields& fields) override;

    /// For the caller to place and play.
    Ref<UiParticles> Get() { return _pool.Take(); }
    void ReleaseFX(Ref<UiParticles> fx) { _pool.Release(fx); }

private:
    Ref<UiParticles> CreateEmitter();

    Prefab<UiParticles> _emitterTemplate;
    Pool<Ref<UiParticles>> _pool;
};

} // namespace pitfold
