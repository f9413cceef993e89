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

    /// What Enter presses when nothing has the focus: the screen's main action. "main" in content.
    bool IsMain = false;
    /// What Escape presses, as a phone's back button would: it closes a popup, or pauses a level. "back" in content.
    bool IsBack = false;

    Event<> OnClick;

    void OnPointerClick(const PointerEvent& event) override;

private:
    std::string _onClick;
};

} // namespace pitfold
