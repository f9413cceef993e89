#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"

namespace pitfold {

/// Covers the screen behind a tooltip, and hides it at a press.
class TooltipInputHandler final : public Component, public IPointerHandler {
public:
    void OnPointerDown(const PointerEvent& event) override;
};

} // namespace pitfold
