/*
 * Moves the effect onto the timer and plays it through its GameVFX_PlayableDirector, from the
 * start at each Show.
 */
#include "game/ui/widgets/effects/GameVFX_GameBonusFreeze.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/effects/GameVFX_PlayableDirector.h"

namespace pitfold {

REGISTER_TYPE(GameVFX_GameBonusFreeze);

void GameVFX_GameBonusFreeze::Describe(Fields& fields) {
    fields("_timerVFXTransform", _timerVFXTransform);
    fields("_timerObject", _timerObject, Mark::Optional);
    fields("_vfx", _vfx);
}

void GameVFX_GameBonusFreeze::Show() {
    // Measured at each Show, so a timer that has moved is still met; without one the effect stays
    // where it lies.
    if (_timerObject) _timerVFXTransform->SetPosition(RectTransform::Of(_timerObject)->WorldCenter());
    _vfx->Show(true);
}

void GameVFX_GameBonusFreeze::Hide() {
    _vfx->Hide(false);
}

} // namespace pitfold
