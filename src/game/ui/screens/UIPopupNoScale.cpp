/*
 * Opens and closes a scene popup by fading one canvas group, with the base class's state changes
 * at both ends of the fade. Unlike UIPopup, it ignores Close until the opening has ended.
 */
#include "game/ui/screens/UIPopupNoScale.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

REGISTER_TYPE(UIPopupNoScale);

void UIPopupNoScale::Describe(Fields& fields) {
    UIPopupBase::Describe(fields);
    fields("fade", _fade);
    fields("fadeDuration", _fadeDuration);
}

void UIPopupNoScale::Open() {
    if (_state != States::Closed) return;
    SetAlpha(0);
    BeginOpen();
    onOpening.Raise();
    // The fade follows BeginOpen because WhileOpen belongs to the lifetime that BeginOpen starts.
    UiTween::Fade(_fade, 1, _fadeDuration).OnComplete(Guard(WhileOpen(), [this] { EndOpen(); }));
}

void UIPopupNoScale::OpenImmediate() {
    if (_state != States::Closed) return;
    SetAlpha(1);
    BeginOpen();
    EndOpen();
}

void UIPopupNoScale::Close() {
    if (_state != States::Open) return;
    BeginClose();
    UiTween::Fade(_fade, 0, _fadeDuration).OnComplete(Guard(WhileOpen(), [this] { EndClose(); }));
}

void UIPopupNoScale::CloseImmediate() {
    if (_state != States::Open) return;
    BeginClose();
    SetAlpha(0);
    EndClose();
}

void UIPopupNoScale::SetAlpha(float alpha) {
    // A fade still running would overwrite the alpha set below.
    Tween::Kill(_fade);
    _fade->Alpha = alpha;
}

} // namespace pitfold
