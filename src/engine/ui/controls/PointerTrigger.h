#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"

namespace pitfold {

/// Turns the pointer's doings on a rect into events, for code that does not want to be a handler itself.
class PointerTrigger final : public Component, public IPointerHandler {
public:
    Event<PointerEvent> Down, Up, Clicked, Entered, Exited;

    void OnPointerDown(const PointerEvent& event) override { Down.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { Up.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { Clicked.Raise(event); }
    void OnPointerEnter(const PointerEvent& event) override { Entered.Raise(event); }
    void OnPointerExit(const PointerEvent& event) override { Exited.Raise(event); }
};

} // namespace pitfold
