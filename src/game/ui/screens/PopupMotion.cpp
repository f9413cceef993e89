#include "game/ui/screens/PopupMotion.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace pitfold {
namespace {

/// Wider than this, width over height, a window is wide.
constexpr float WideAspect = 1;
constexpr float MostGrowth = 1.5f;
/// What a panel's ribbon and close button take above and below it, and a margin, in the canvas's units.
constexpr float Headroom = 320;
constexpr float SideRoom = 0.9f;
/// A page's column, at most as large as in the narrowest tall window of 540x960.
constexpr float MostColumnGrowth = 4.0f / 3;

} // namespace

REGISTER_TYPE(PopupFit);
REGISTER_TYPE(ColumnFit);

float PopupFit::ScaleFor(Vec2 panelSize) {
    const Vec2 canvas = Canvas::ScreenSize() / Canvas::ScaleFactor();
    if (canvas.x < WideAspect * canvas.y || panelSize.x <= 0 || panelSize.y <= 0) return 1;
    return std::clamp(std::min((canvas.y - Headroom) / panelSize.y, canvas.x * SideRoom / panelSize.x), 1.0f,
                      MostGrowth);
}

float PopupFit::HeightToFit(const Ref<RectTransform>& panel, Ref<Node> root) {
    const Rect box = panel->RectIn(root);
    float lowest = box.y;
    for (const Ref<Node>& child : panel->GetNode()->Children())
        if (const Ref<RectTransform> rect = child->IsActiveSelf() ? child->Get<RectTransform>() : nullptr)
            lowest = std::min(lowest, rect->RectIn(root).y);
    // A panel may be lifted above the middle and have something hanging under it, such as a banner: the farther of
    // the two, on either side, takes room that the panel cannot grow into.
    const float lift = std::max(0.0f, box.y + box.height / 2);
    const float hang = box.y - lowest;
    return box.height + 2 * std::max(lift, hang - lift);
}

void PopupFit::LateUpdate() {
    const Ref<RectTransform> panel = Panel ? Panel->Get<RectTransform>() : nullptr;
    const float scale = panel ? ScaleFor({panel->LocalRect().width, HeightToFit(panel, GetNode())}) : 1.0f;
    if (GetNode()->LocalScale().x != scale) GetNode()->SetLocalScale(scale);
}

float ColumnFit::ScaleFor(float columnWidth) {
    const Vec2 canvas = Canvas::ScreenSize() / Canvas::ScaleFactor();
    if (canvas.x < WideAspect * canvas.y || columnWidth <= 0) return 1;
    return std::clamp(canvas.x * SideRoom / columnWidth, 1.0f, MostColumnGrowth);
}

void ColumnFit::Describe(Fields& fields) {
    fields("leastHeight", LeastHeight);
}

void ColumnFit::Fit() {
    const Ref<RectTransform> column = Get<RectTransform>();
    const Ref<RectTransform> page = column ? RectTransform::Of(GetNode()->Parent()) : nullptr;
    if (!page) return;
    if (!_drawnSizeDelta) _drawnSizeDelta = column->SizeDelta();
    // The band that the column fills as drawn, which it still fills once grown.
    const float band = page->LocalRect().height * (column->AnchorMax().y - column->AnchorMin().y) + _drawnSizeDelta->y;
    float scale = ScaleFor(column->LocalRect().width);
    if (LeastHeight > 0) scale = std::clamp(band / LeastHeight, 1.0f, scale);
    const Vec2 sizeDelta(_drawnSizeDelta->x, _drawnSizeDelta->y + band / scale - band);
    if (GetNode()->LocalScale().x != scale) GetNode()->SetLocalScale(scale);
    if (column->SizeDelta() != sizeDelta) column->SetSizeDelta(sizeDelta);
}

void PopupMotion::FitToWindow(Ref<Image> background, Ref<Node> panel) {
    const Ref<Node> root = panel ? panel->Parent() : nullptr;
    // Only the root of a dimming and a panel: anything else on it may be placed by the window's edges.
    if (!root || !background || background->GetNode()->Parent() != root || root->ChildCount() != 2) return;
    root->GetOrAdd<PopupFit>()->Panel = panel;
}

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
    FitToWindow(background, panel);
    if (background) background->Tint.a = shown ? BackgroundOpacity : 0;
    panel->SetLocalScale(shown ? 1.0f : 0.0f);
}

} // namespace pitfold
