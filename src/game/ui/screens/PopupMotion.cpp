#include "game/ui/screens/PopupMotion.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

void PopupMotion::Describe(Fields& fields) {
    fields("backgroundOpacity", BackgroundOpacity);
    fields("fadeDuration", FadeDuration);
    fields("scaleInDuration", ScaleInDuration);
    fields("scaleOutDuration", ScaleOutDuration);
}

void PopupMotion::FadeIn(Ref<Image> background) const {
    if (!background) return;
    Tween::Kill(background);
    background->Tint.a = 0;
    UiTween::Fade(background, BackgroundOpacity, FadeDuration);
}

void PopupMotion::FadeOut(Ref<Image> background) const {
    if (!background) return;
    Tween::Kill(background);
    UiTween::Fade(background, 0, FadeDuration);
}

Tween PopupMotion::SpringIn(Ref<Node> panel, float fromScale) const {
    Tween::Kill(panel);
    panel->SetLocalScale(fromScale);
    return Tween::Scale(panel, 1.0f, ScaleInDuration).Ease(Ease::OutBack);
}

Tween PopupMotion::SpringOut(Ref<Node> panel) const {
    Tween::Kill(Require(panel, "the popup's panel"));
    return Tween::Scale(panel, 0.0f, ScaleOutDuration).Ease(Ease::InBack);
}

void PopupMotion::Snap(Ref<Image> background, Ref<Node> panel, bool shown) const {
    Tween::Kill(background);
    Tween::Kill(panel);
    if (background) background->Tint.a = shown ? BackgroundOpacity : 0;
    panel->SetLocalScale(shown ? 1.0f : 0.0f);
}

} // namespace pitfold
