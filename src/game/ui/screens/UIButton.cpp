/*
 * Writes the same text to each label listed under "_buttonTexts", so the copies of a caption
 * agree.
 */
#include "game/ui/screens/UIButton.h"

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIButton);

void UIButton::Describe(Fields& fields) {
    fields("_buttonTexts", _buttonTexts);
}

void UIButton::SetText(const std::string& text) {
    for (Ref<TextLabel> label : _buttonTexts)
        label->SetText(text);
}

} // namespace pitfold
