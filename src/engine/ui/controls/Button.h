#pragma once

#include "engine/ui/controls/Control.h"

namespace pitfold {

/// In content, "onClick" names a method registered with `REGISTER_HANDLER` on a component at or above the button.
class Button : public Control {
public:
    void Describe(Fields& fields) override;

    /// As if the player had: nothing happens unless it is active and usable.
    void Click();
    const std::string& HandlerName() const { return _onClick; }

    Event<> OnClick;

    void OnPointerClick(const PointerEvent& event) override;

private:
    std::string _onClick;
};

} // namespace pitfold
