/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and the handle. Presses
 * and drags turn a point on the track into a fraction and pass through SetValue, so they raise
 * OnValueChanged just as calls from code do. Rounding, clamping and redrawing happen in
 * SetValueWithoutNotify.
 */
#include "engine/ui/controls/Slider.h"

namespace pitfold {

REGISTER_TYPE(Slider);

Slider::Slider() {
    Squash = 1;
    GreyWhenDisabled = false;
}

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("value", _value);
    fields("min", _min);
    fields("max", _max);
    fields("wholeNumbers", _wholeNumbers);
    fields("vertical", _vertical);
    fields("fill", _fill, Mark::Optional);
    fields("handle", _handle, Mark::Optional);
}

void Slider::OnAfterRead() {
    // An inactive slider is drawn later, by OnEnable.
    if (IsActiveAndEnabled()) ShowValue();
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // Compares the value after rounding and clamping, so dragging on past an end raises nothing.
    if (_value != before) OnValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Clamping comes last, so the limits win over rounding.
    _value = Math::Clamp(_wholeNumbers ? std::round(value) : value, _min, _max);
    ShowValue();
}

float Slider::NormalizedValue() const {
    return Math::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Math::Lerp(_min, _max, fraction));
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Clamps the old value into the new range: 8 becomes 5 when the maximum drops to 5, and
    // listeners hear of it.
    SetValue(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    // A press alone already moves the value to that point.
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsUsable()) return;
    const Ref<RectTransform> part = _handle ? _handle : _fill;
    // The track is the parent of the handle, or else of the fill; with neither, it is the slider's
    // own rect.
    const Ref<RectTransform> track = RectTransform::Of(part ? part->GetNode()->Parent() : GetNode());
    const Rect area = track->LocalRect();
    const int axis = _vertical ? 1 : 0;
    SetNormalizedValue(
        Math::InverseLerp(area.Min()[axis], area.Max()[axis], track->ScreenToLocal(event.Position)[axis]));
}

void Slider::OnEnable() {
    Control::OnEnable();
    ShowValue();
}

void Slider::ShowValue() {
    const int axis = _vertical ? 1 : 0;
    const auto span = [&](RectTransform& part, float from) {
        Vec2 min = part.AnchorMin();
        Vec2 max = part.AnchorMax();
        min[axis] = from;
        // For 3 in a range of 0 to 12, the fill spans 0 to 0.25, while both handle anchors meet at
        // 0.25. The other axis keeps its anchors.
        max[axis] = NormalizedValue();
        part.SetAnchors(min, max);
    };
    if (_fill) span(*_fill, 0);
    if (_handle) span(*_handle, NormalizedValue());
}

} // namespace pitfold
