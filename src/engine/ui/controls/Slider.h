#pragma once

#include "engine/ui/controls/Control.h"

namespace pitfold {

/// A value shown by stretching the rect "fill" and moving the rect "handle" across their parents. One that is not
/// interactable is a progress bar, and lets the pointer through.
class Slider : public Control, public IDragHandler {
public:
    Slider();
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);

    Event<float> OnValueChanged;

    bool CatchesPointer() const override { return Interactable; }
    void OnPointerDown(const PointerEvent& event) override;
    bool WantsDrag(Vec2 direction) const override { return IsUsable(); }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void ShowValue();

    float _value = 0;
    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    bool _vertical = false;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

} // namespace pitfold
