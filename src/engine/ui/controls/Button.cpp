/*
 * Turns a click, by pointer or by code, into a call of the content's handler and then OnClick,
 * provided the button is usable.
 */
#include "engine/ui/controls/Button.h"

namespace pitfold {

REGISTER_TYPE(Button);

void Button::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("onClick", _onClick);
    fields("main", IsMain);
    fields("back", IsBack);
}

void Button::Click() {
    if (!IsUsable()) return;
    Log::Guarded([this] { CallHandler(_onClick); }, _onClick);
    OnClick.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

} // namespace pitfold
