#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// Sets the caption of a button that shows it in several places. Its colours come from the widget kit.
class UIButton final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetText(const std::string& text);

private:
    std::vector<Ref<TextLabel>> _buttonTexts;
};

} // namespace pitfold
