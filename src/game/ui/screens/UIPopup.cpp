/*
 * Drives a scene popup through closed, opening, open and closing by tying the base class's state
 * changes to tweens, or to a snap for the immediate variants. Calls that don't fit the current
 * state are ignored.
 */
#include "game/ui/screens/UIPopup.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"

namespace pitfold {

REGISTER_TYPE(UIPopup);
REGISTER_HANDLER(UIPopup, ClosePopup);

void UIPopup::Describe(Fields& fields) {
    UIPopupBase::Describe(fields);
    fields("background", _background);
    fields("popup", _popup);
    _motion.Describe(fields);
}

void UIPopup::Open() {
    constexpr float StartScale = 1.2f;
    if (_state != States::Closed) return;
    // The tweens come first, so that a hook which closes the popup again finds an opening to cut short.
    BeginLifetime();
    PopupMotion::FitToWindow(_background, _popup);
    _motion.FadeIn(_background);
    // OnKill also covers a spring cut short by Close, so the opening is still reported before the
    // close.
    _motion.SpringIn(_popup, StartScale).OnKill(Guard(WhileOpen(), [this] { EndOpen(); }));
    BeginOpen();
    onOpening.Raise();
}

void UIPopup::OpenImmediate() {
    if (_state != States::Closed) return;
    _motion.Snap(_background, _popup, true);
    BeginOpen();
    EndOpen();
}

void UIPopup::Close() {
    if (_state != States::Opening && _state != States::Open) return;
    // The state must be Closing before the opening spring is cut short, or EndOpen would set it to
    // Open.
    BeginClose();
    _motion.FadeOut(_background);
    _motion.SpringOut(_popup).OnComplete(Guard(WhileOpen(), [this] { EndClose(); }));
}

void UIPopup::CloseImmediate() {
    if (_state != States::Open) return;
    BeginClose();
    _motion.Snap(_background, _popup, false);
    EndClose();
}

} // namespace pitfold
