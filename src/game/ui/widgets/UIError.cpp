/*
 * Takes a label from a pool for each error, lets it rise and fade, and puts it back when the fade
 * ends. The pool is set up in `OnCreate`, which must therefore run before `Show`.
 */
#include "game/ui/widgets/UIError.h"

#include "engine/scene/Template.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIError);

namespace {

constexpr float Rise = 50;
constexpr float RiseSeconds = 1.5f;
constexpr float FadeDelay = 0.5f;
constexpr float FadeSeconds = 1.2f;

} // namespace

void UIError::Describe(Fields& fields) {
    fields("_errorMessage", _errorMessage);
}

void UIError::OnCreate() {
    _errorMessagePool = Pool<Ref<TextLabel>>({
        .Create = [this] { return Instantiate(_errorMessage, _errorMessage->GetNode()->Parent()); },
        .OnTake = [](const Ref<TextLabel>& label) { label->SetActive(true); },
        .OnRelease = [](const Ref<TextLabel>& label) { label->SetActive(false); },
        .OnDiscard = [](const Ref<TextLabel>& label) { label->GetNode()->Destroy(); },
    });
}

void UIError::Show(const std::string& text) {
    const Ref<TextLabel> label = _errorMessagePool.Take();
    // A reused label comes back raised and transparent, so position and tint are reset before it
    // is animated again.
    label->GetRect()->SetAnchoredPosition({});
    label->Tint = Color::White();
    label->SetText(text);
    UiTween::AnchoredMoveY(label->GetRect(), Rise, RiseSeconds);
    // The fade ends at 1.7 seconds and the rise at 1.5, so a label has stopped moving before it
    // can be reused.
    UiTween::Fade(label, 0, FadeSeconds).Delay(FadeDelay).Target(this).OnComplete([this, label] {
        _errorMessagePool.Release(label);
    });
}

} // namespace pitfold
