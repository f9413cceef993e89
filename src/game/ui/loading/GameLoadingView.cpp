/*
 * Fades a full cover in and out, each call returning a task for the end of its own fade.
 */
#include "game/ui/loading/GameLoadingView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

REGISTER_TYPE(GameLoadingView);

void GameLoadingView::Describe(Fields& fields) {
    fields("_canvasGroup", _canvasGroup);
}

Task<> GameLoadingView::Show() {
    _canvasGroup->SetActive(true);
    _canvasGroup->Alpha = 0;
    return FadeTo(1, Ease::InOutSine);
}

Task<> GameLoadingView::Hide() {
    return FadeTo(0, Ease::OutSine);
}

Task<> GameLoadingView::FadeTo(float alpha, Ease ease) {
    // A Hide during Show's fade replaces it; otherwise both would write the same alpha.
    _currentSequence.Kill();
    _currentSequence = UiTween::Fade(_canvasGroup, alpha, FadeDuration).Ease(ease);
    return _currentSequence.Ended();
}

} // namespace pitfold
