/*
 * Shows one message at a time on a single shared label, and keeps a backing panel fitted to it.
 * `ShowMessage` stops the running animation, restores the look recorded in `OnCreate` and starts
 * the next animation. `LateUpdate` then derives the backing from the label, so a custom animation
 * has to move only the text.
 */
#include "game/ui/widgets/AlertMessage.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(AlertMessage);

AlertMessage::AlertMessageStateSnapshot AlertMessage::AlertMessageStateSnapshot::TakeSnapshot(const TextLabel& text) {
    return {text.GetRect()->AnchoredPosition(), text.GetNode()->LocalScale(), text.Tint.a, text.FontSize()};
}

void AlertMessage::AlertMessageStateSnapshot::ApplyTo(TextLabel& text) const {
    text.GetRect()->SetAnchoredPosition(position);
    text.GetNode()->SetLocalScale(localScale);
    text.Tint.a = alpha;
    text.SetFontSize(fontSizeMax);
}

void AlertMessage::Describe(Fields& fields) {
    fields("messageText", _messageText);
    fields("backing", _backing);
    fields("defaultFadeCurve", _defaultFadeCurve);
    fields("defaultFadeDuration", _defaultFadeDuration);
}

void AlertMessage::OnCreate() {
    // The first instance wins; a later one destroys its own node and leaves `_instance` as it is.
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    _originalStateSnapshot = AlertMessageStateSnapshot::TakeSnapshot(*_messageText);
}

void AlertMessage::ShowMessage(const std::string& message, const Animation& animationCallback) {
    // Animations may target either the label or its node, so both are stopped. This comes before
    // the restore, or a tween still running could overwrite the restored values.
    Tween::Kill(_messageText);
    Tween::Kill(_messageText->GetNode());
    _originalStateSnapshot.ApplyTo(*_messageText);
    _messageText->SetText(message);
    if (animationCallback)
        animationCallback(_messageText);
    else
        PlayDefaultAnimation(_messageText);
}

void AlertMessage::PlayDefaultAnimation(Ref<TextLabel> text) const {
    text->Tint.a = 0;
    // Not an ease: an eased tween ends on its end value, and this curve has to come back down.
    const auto show = [text, curve = _defaultFadeCurve](float elapsed) {
        text->Tint.a = Math::Clamp01(curve.Evaluate(elapsed));
    };
    Tween::Progress(text, _defaultFadeDuration, show).Ease(Ease::Linear).Unscaled();
}

void AlertMessage::LateUpdate() {
    const Vec2 Margin{110, 70};
    constexpr float BackingOpacity = 0.92f;
    // An empty text hides the backing whatever its alpha. Otherwise it fades along: a text at
    // alpha 0.5 gives 0.46.
    _backing->Tint.a = _messageText->GetText().empty() ? 0 : _messageText->Tint.a * BackingOpacity;
    if (_backing->Tint.a <= 0) return;
    // The margin is the total for both sides: text bounds of 300 by 40 give a backing of 410 by
    // 110.
    _backing->GetRect()->SetSize(_messageText->TextBounds().Size() + Margin);
    _backing->GetNode()->SetPosition(_messageText->GetRect()->WorldCenter());
    _backing->GetNode()->SetLocalScale(_messageText->GetNode()->LocalScale());
}

} // namespace pitfold
