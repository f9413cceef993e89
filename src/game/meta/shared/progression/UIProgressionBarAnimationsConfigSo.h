#pragma once

#include "engine/anim/Ease.h"
#include "engine/assets/Assets.h"

namespace pitfold {

/// The timings of a progression bar's catch-up, in seconds. Other screens' tunings extend it.
class UIProgressionBarAnimationsConfigSo : public Asset {
public:
    void Describe(Fields& fields) override;

    float delayBeforeAnimationStarts = 0.5f;
    /// A fill that ends inside a milestone.
    float soloProgressionPartialFillBar = 0.3f;
    /// A fill that completes a milestone.
    float soloProgressionFullFillBar = 0.4f;
    /// The pause after each completed milestone.
    float soloProgressionFillProgressDelay = 0.3f;
    float soloProgressionPunchScale = 0.85f;
    float soloProgressionPunchDuration = 0.5f;
    int soloProgressionPunchVibrato = 0;
    float soloProgressionPunchElasticity = 0;
    float soloProgressionScaleOutDuration = 0.25f;
    Ease soloProgressionScaleOutEase = Ease::Linear;
    float soloProgressionScaleOutDelay = 0.2f;
    float soloProgressionScaleInDuration = 0.5f;
    Ease soloProgressionScaleInEase = Ease::Linear;
};

} // namespace pitfold
