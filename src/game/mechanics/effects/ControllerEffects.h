#pragma once

#include "game/mechanics/IEffect.h"

namespace pitfold {

/// After its delay, has a controller (by default its own) wait for its start condition again.
class Effect_StartEffectController final : public DelayedEffect {
public:
    void Describe(Fields& fields) override;
    void Start(Ref<EffectController> controller) override;

private:
    void Act() override;

    Ref<EffectController> _effectController;
};

} // namespace pitfold
