/*
 * Writes a count into a label and shows the pin only for a count above zero.
 */
#include "game/ui/home/collect/UINotificationPin.h"

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UINotificationPin);

void UINotificationPin::Describe(Fields& fields) {
    fields("_text", _text);
}

void UINotificationPin::SetCount(int count) {
    _text->SetText(fmt::to_string(count));
    SetActive(count > 0);
}

} // namespace pitfold
