/*
 * Shows a press and its release by scale, by place, by sinking onto a shadow or by vibration.
 * Pointer calls and direct calls both go through OnTouchPress and OnTouchRelease, which end in the
 * subclass's Show. Only the press is held back while the button is unusable; a release is always
 * passed on, so a button disabled while held down still comes back up. The tweened kinds also show
 * a release when enabled, which undoes a press that was cut off.
 */
#include "game/ui/widgets/buttons/PressFeedback.h"

#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Control.h"
#include "game/ui/widgets/buttons/AnalyticsButton.h"

namespace pitfold {

REGISTER_TYPE(ScaleButton);
REGISTER_TYPE(MoveButton);
REGISTER_TYPE(PushButton);
REGISTER_TYPE(HapticButton);

void PressFeedback::OnTouchPress() {
    if (IsInteractable()) Show(true);
}

bool PressFeedback::IsInteractable() const {
    // A node without a Control counts as not interactable, so its presses show nothing.
    const Ref<Control> button = Get<Control>();
    return button && button->IsUsable();
}

void TweenedPressFeedback::Describe(Fields& fields) {
    fields("_buttonTransform", _buttonTransform);
    fields("_analyticsId", _analyticsId);
}

void TweenedPressFeedback::OnCreate() {
    if (_analyticsId.empty()) return;
    const Ref<AnalyticsButton> analytics = GetNode()->GetOrAdd<AnalyticsButton>();
    // An id that the AnalyticsButton already has wins over this one.
    if (analytics->AnalyticsId.empty()) analytics->AnalyticsId = _analyticsId;
}

void ScaleButton::Describe(Fields& fields) {
    TweenedPressFeedback::Describe(fields);
    fields("_scaleDown", _scaleDown);
    fields("_scaleUp", _scaleUp);
    fields("scaleDuration", _scaleDuration);
}

void ScaleButton::Show(bool pressed) {
    const Ref<Node> node = _buttonTransform->GetNode();
    const Vec3 scale = pressed ? _scaleDown : _scaleUp;
    if (_scaleDuration <= 0) return node->SetLocalScale(scale);
    // A release during the press tween would otherwise leave two tweens pulling at the scale.
    Tween::Kill(node);
    Tween::Scale(node, scale, _scaleDuration);
}

void MoveButton::Describe(Fields& fields) {
    TweenedPressFeedback::Describe(fields);
    fields("_upPosition", _upPosition);
    fields("_downPosition", _downPosition);
    fields("moveDuration", _moveDuration);
}

void MoveButton::Show(bool pressed) {
    const Vec2 position = pressed ? _downPosition : _upPosition;
    if (_moveDuration <= 0) return _buttonTransform->SetAnchoredPosition(position);
    Tween::Kill(_buttonTransform->GetNode());
    UiTween::AnchoredMove(_buttonTransform, position, _moveDuration);
}

void PushButton::Describe(Fields& fields) {
    fields("_buttonTransform", _buttonTransform);
    fields("_shadowObject", _shadowObject);
    fields("_upPosition", _upPosition);
    fields("_downPosition", _downPosition);
}

void PushButton::Show(bool pressed) {
    _buttonTransform->SetAnchoredPosition(pressed ? _downPosition : _upPosition);
    _shadowObject->SetActive(!pressed);
}

void HapticButton::Describe(Fields& fields) {
    fields("vibrateOnDown", _vibrateOnDown);
    fields("down", _down);
    fields("vibrateOnUp", _vibrateOnUp);
    fields("up", _up);
}

void HapticButton::Show(bool pressed) {
    // Asked again here because a release comes unchecked, and an unusable button must not vibrate.
    if (IsInteractable() && (pressed ? _vibrateOnDown : _vibrateOnUp))
        VibrationsManager::VibrateHaptic(pressed ? _down : _up);
}

} // namespace pitfold
