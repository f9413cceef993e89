#pragma once

#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

/// What the player can press. It squashes while it is held, and is drawn grey while it is not interactable.
class Control : public Component, public IPointerHandler {
public:
    void Describe(Fields& fields) override;

    /// Interactable itself, and no group above says otherwise.
    bool IsUsable() const;
    bool IsPressed() const { return _pressed; }
    /// The scale at which the subtree is drawn just now. The node's own scale is left to whoever animates it.
    float PressScale() const { return _pressScale; }

    bool Interactable = true;
    bool GreyWhenDisabled = true;
    /// 1 for no squash.
    float Squash = 0.93f;
    /// Makes the area that catches the pointer larger than the rect.
    float Reach = 0;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Calls the method that content named, on the nearest component above that has it.
    void CallHandler(const std::string& name) const;

private:
    Routine Spring();

    bool _pressed = false;
    float _pressScale = 1;
    RoutineHandle _spring;
};

} // namespace pitfold
