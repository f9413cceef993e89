/*
 * Turns pointer calls into events while the matching switch is on; a click also fires the event
 * bound in content.
 */
#include "game/ui/widgets/buttons/PointerHandlerEvents.h"

#include "engine/ui/RectTransform.h"

namespace pitfold {

REGISTER_TYPE(PointerHandlerEvents);

void PointerHandlerEvents::Describe(Fields& fields) {
    fields("enableClick", _enableClick);
    fields("enableDown", _enableDown);
    fields("enableUp", _enableUp);
    fields("enableEnter", _enableEnter);
    fields("enableExit", _enableExit);
    fields("onClickEvent", onClickEvent);
}

Ref<RectTransform> PointerHandlerEvents::GetRect() const {
    return Get<RectTransform>();
}

void PointerHandlerEvents::OnPointerClick(const PointerEvent&) {
    // What content bound runs first, then the subscribers in code.
    if (_enableClick) onClickEvent.Invoke(*this);
    RaiseIf(_enableClick, OnPointerClickAction);
}

void PointerHandlerEvents::RaiseIf(bool enabled, const PointerAction& action) {
    // Passing itself lets one subscriber serve several rects and tell them apart.
    if (enabled) action.Raise(this);
}

} // namespace pitfold
