/*
 * Registers the progression bar's timing asset as a type and ties each of its values to a string
 * key. The keys are texts of their own: renaming a member leaves its key as it was, while changing
 * a key cuts the value off from data written under the old one. The two eases carry Mark::ByName,
 * unlike the plain numbers.
 */
#include "game/meta/shared/progression/UIProgressionBarAnimationsConfigSo.h"

namespace pitfold {

REGISTER_TYPE(UIProgressionBarAnimationsConfigSo);

void UIProgressionBarAnimationsConfigSo::Describe(Fields& fields) {
    fields("delayBeforeAnimationStarts", delayBeforeAnimationStarts);
    fields("soloProgressionPartialFillBar", soloProgressionPartialFillBar);
    fields("soloProgressionFullFillBar", soloProgressionFullFillBar);
    fields("soloProgressionFillProgressDelay", soloProgressionFillProgressDelay);
    fields("soloProgressionPunchScale", soloProgressionPunchScale);
    fields("soloProgressionPunchDuration", soloProgressionPunchDuration);
    fields("soloProgressionPunchVibrato", soloProgressionPunchVibrato);
    fields("soloProgressionPunchElasticity", soloProgressionPunchElasticity);
    fields("soloProgressionScaleOutDuration", soloProgressionScaleOutDuration);
    fields("soloProgressionScaleOutEase", soloProgressionScaleOutEase, Mark::ByName);
    fields("soloProgressionScaleOutDelay", soloProgressionScaleOutDelay);
    fields("soloProgressionScaleInDuration", soloProgressionScaleInDuration);
    fields("soloProgressionScaleInEase", soloProgressionScaleInEase, Mark::ByName);
}

} // namespace pitfold
