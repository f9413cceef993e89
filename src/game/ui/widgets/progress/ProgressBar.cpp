/*
 * Shows a value from 0 to 1 by setting the width of a mask over a fill as long as the background.
 * New values and changes of the background's size both end in `UpdateBar`.
 */
#include "game/ui/widgets/progress/ProgressBar.h"

#include "engine/ui/RectTransform.h"

namespace pitfold {

REGISTER_TYPE(ProgressBar);

void ProgressBar::Describe(Fields& fields) {
    fields("background", _background);
    fields("mask", _mask);
    fields("fill", _fill);
    fields("edge", _edge, Mark::Optional);
    fields("startEndSmoothAreaWidth", _startEndSmoothAreaWidth);
    fields("_value", _value);
}

void ProgressBar::SetValue(float value) {
    value = Math::Clamp01(value);
    if (Math::Approximately(value, _value)) return;
    _value = value;
    UpdateBar();
}

Tween ProgressBar::DOValue(float endValue, float duration) {
    // Each step goes through `SetValue`, so an end value beyond 1 stops at a full bar.
    _currentTween =
        Tween::To<float>(this, [this] { return _value; }, [this](float value) { SetValue(value); }, endValue, duration);
    return _currentTween;
}

void ProgressBar::OnEnable() {
    _background->Resized.Subscribe(this, &ProgressBar::Resize);
    // A value loaded from content has not passed through `SetValue`, so the bar is drawn here.
    Resize();
}

void ProgressBar::Resize() {
    UpdateBar();
    _fill->SetWidth(_background->Width());
}

void ProgressBar::UpdateBar() {
    const float whole = _background->Width();
    const float filled = _value * whole;
    const auto margin = float(_startEndSmoothAreaWidth);
    // With a width of 200 and a margin of 10, the edge shows from 10 up to just below 190.
    if (_edge) _edge->SetActive(filled >= margin && filled < whole - margin);
    _mask->SetWidth(filled);
}

} // namespace pitfold
