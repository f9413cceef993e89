#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

class RectTransform;

/// Answers presses of the button on its node, beyond the squash that every button has.
class PressFeedback : public Component, public IPointerHandler {
public:
    /// Ignored while the button is not interactable.
    void OnTouchPress();
    void OnTouchRelease() { Show(false); }

    void OnPointerDown(const PointerEvent& event) override { OnTouchPress(); }
    void OnPointerUp(const PointerEvent& event) override { OnTouchRelease(); }

protected:
    virtual void Show(bool pressed) = 0;
    bool IsInteractable() const;
};

/// Feedback that tweens a rect, and that may give its button an analytics id.
class TweenedPressFeedback : public PressFeedback {
public:
    void Describe(Fields& fields) override;

protected:
    Ref<RectTransform> _buttonTransform;

private:
    void OnCreate() override;
    void OnEnable() override { OnTouchRelease(); }

    std::string _analyticsId;
};

class ScaleButton final : public TweenedPressFeedback {
public:
    void Describe(Fields& fields) override;

private:
    void Show(bool pressed) override;

    Vec3 _scaleDown{0.95f, 0.95f, 1};
    Vec3 _scaleUp{1};
    float _scaleDuration = 0;
};

class MoveButton final : public TweenedPressFeedback {
public:
    void Describe(Fields& fields) override;

private:
    void Show(bool pressed) override;

    Vec2 _upPosition;
    Vec2 _downPosition{0, -10};
    float _moveDuration = 0;
};

/// Sinks onto its shadow.
class PushButton final : public PressFeedback {
public:
    void Describe(Fields& fields) override;

private:
    void Show(bool pressed) override;

    Ref<RectTransform> _buttonTransform;
    Ref<Node> _shadowObject;
    Vec2 _upPosition;
    Vec2 _downPosition;
};

class HapticButton final : public PressFeedback {
public:
    void Describe(Fields& fields) override;

private:
    void Show(bool pressed) override;

    bool _vibrateOnDown = true;
    VibrationType _down = VibrationType::Light;
    bool _vibrateOnUp = true;
    VibrationType _up = VibrationType::Light;
};

} // namespace pitfold
