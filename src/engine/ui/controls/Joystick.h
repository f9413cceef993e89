#pragma once

#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

/// A floating stick ("kit/joystick"): it appears where its rect is pressed, and feeds `Input::Stick`. While something
/// covers the middle of its rect, the keys and the game pad are muted too: they can do only what a finger could.
class Joystick final : public Component, public IPointerHandler {
public:
    void Describe(Fields& fields) override;

    /// At most 1 long.
    Vec2 Direction() const { return _direction; }
    bool IsHeld() const { return _held; }
    /// Whether one shows and nothing stops it: the player is steering, and the arrows and the game pad's stick are
    /// theirs.
    static bool IsSteering();
    /// Lets go, as if the finger had.
    void Release();

    Event<> Pressed;
    Event<> Released;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow();
    bool IsCovered() const;

    Ref<Node> _base;
    Ref<Node> _knob;
    /// The drag, in canvas units, that deflects it fully.
    float _radius = 110;
    Vec2 _origin;
    Vec2 _direction;
    bool _held = false;
};

} // namespace pitfold
