/*
 * Turns a drag into a direction for the virtual stick. A press sets the origin and shows the base,
 * each input poll then calls Follow, and Release zeroes the stick.
 */
#include "engine/ui/controls/Joystick.h"

#include "engine/input/Input.h"

namespace pitfold {

REGISTER_TYPE(Joystick);

void Joystick::Describe(Fields& fields) {
    fields("base", _base);
    fields("knob", _knob);
    fields("radius", _radius);
}

void Joystick::OnEnable() {
    _base->SetActive(false);
    Input::Polled.Subscribe(this, &Joystick::Follow);
    Input::MuteStickWhile(this, [this] { return IsActiveAndEnabled() && IsCovered(); });
}

void Joystick::OnDisable() {
    Input::Polled.Unsubscribe(this);
    Release();
}

void Joystick::OnPointerDown(const PointerEvent& event) {
    _held = true;
    _origin = Get<RectTransform>()->ScreenToLocal(event.Position);
    _base->SetActive(true);
    Follow();
    Pressed.Raise();
}

void Joystick::OnPointerUp(const PointerEvent&) {
    Release();
}

void Joystick::Release() {
    // Lifting the finger and being disabled both lead here, and the exchange lets Released be
    // raised once per press.
    if (!std::exchange(_held, false)) return;
    _direction = {};
    Input::SetVirtualStick({});
    if (IsActiveAndEnabled()) _base->SetActive(false);
    Released.Raise();
}

void Joystick::Follow() {
    if (!_held || _radius <= 0) return;
    const Vec2 finger = Get<RectTransform>()->ScreenToLocal(Input::PointerPosition());
    const Vec2 pull = Math::ClampLength(finger - _origin, _radius);
    // The base trails a finger that goes too far, so that turning round is always a short move.
    _origin = finger - pull;
    _direction = pull / _radius;
    Input::SetVirtualStick(_direction);
    _base->SetLocalPosition({_origin, 0});
    _knob->SetLocalPosition({pull, 0});
}

bool Joystick::IsSteering() {
    const Ref<Joystick> stick = Node::FindFirst<Joystick>();
    return stick && stick->IsActiveAndEnabled() && !stick->IsCovered() && !Input::IsStickMuted();
}

bool Joystick::IsCovered() const {
    // Asks what a press at the centre would reach; anything but this node counts as a cover.
    return Pointer::PressTarget(Get<RectTransform>()->WorldCenter()) != GetNode();
}

} // namespace pitfold
