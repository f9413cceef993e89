#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace pitfold {

class RectTransform;

/// A bar whose fill keeps its full length and is revealed by a mask.
class ProgressBar final : public Component {
public:
    void Describe(Fields& fields) override;

    float Value() const { return _value; }
    /// Clamped to 0..1.
    void SetValue(float value);
    Tween DOValue(float endValue, float duration);
    void DOKill() { _currentTween.Kill(); }

private:
    void OnEnable() override;
    void Resize();
    void UpdateBar();

    Ref<RectTransform> _background;
    Ref<RectTransform> _mask;
    Ref<RectTransform> _fill;
    Ref<Node> _edge;
    /// The edge is hidden this near to either end.
    int _startEndSmoothAreaWidth = 0;
    float _value = 0;
    Tween _currentTween;
};

} // namespace pitfold
