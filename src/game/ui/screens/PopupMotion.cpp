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

PopupFit::Placement PopupFit::PlaceFor(float top, float bottom, float height, float scale) {
    const float highest = height / 2 - CountersBand;
    const float lowest = -height / 2 + FloorRoom;
    if (scale * top <= highest) return {scale, 0};
    // Down first, as far as the bottom edge leaves room; what is still too tall is made smaller to fit the band.
    if (scale * top - highest <= scale * bottom - lowest) return {scale, highest - scale * top};
    const float fitted = top > bottom ? std::min(scale, (highest - lowest) / (top - bottom)) : scale;
    return {fitted, highest - fitted * top};
}

void PopupFit::LateUpdate() {
    const Ref<RectTransform> panel = Panel ? Panel->Get<RectTransform>() : nullptr;
    const Ref<RectTransform> root = Get<RectTransform>();
    if (!panel || !root) return;
    // Until the panel must move, the root and the rest of it are where their own code put them, which is where they
    // are drawn from.
    if (!_moved) {
        _drawnPosition = root->AnchoredPosition();
        _drawn.clear();
    }
    Placement place{Grows ? ScaleFor({panel->LocalRect().width, HeightToFit(panel, GetNode())}) : 1.0f, 0};
    // What the panel and its parts reach, as they stand once the panel's spring has come to rest: the ribbon and the
    // buttons on its edge stand out of it.
    const float spring = Panel->LocalScale().y;
    const Rect own = root->LocalRect();
    if (spring > 0.01f) {
        const float pivot = Panel->LocalPosition().y;
        const auto settled = [&](float y) { return pivot + (y - pivot) / spring; };
        const Rect box = panel->RectIn(GetNode());
        float top = box.Max().y, bottom = box.y;
        for (const Ref<Node>& child : Panel->Children())
            if (const Ref<RectTransform> rect = child->IsActiveSelf() ? child->Get<RectTransform>() : nullptr) {
                const Rect part = rect->RectIn(GetNode());
                top = std::max(top, part.Max().y);
                bottom = std::min(bottom, part.y);
            }
        const float middle = own.y + own.height / 2;
        place = PlaceFor(settled(top) - middle, settled(bottom) - middle, own.height, place.Scale);
    }
    if (GetNode()->LocalScale().x != place.Scale) GetNode()->SetLocalScale(place.Scale);
    // A panel clear of the counters as drawn leaves the rest of the root alone, as it always did; what was moved for
    // one that was not goes back once.
    const bool moves = place.Shift != 0 || (!Grows && place.Scale != 1);
    if (!moves) {
        if (std::exchange(_moved, false)) PutBack();
        return;
    }
    _moved = true;
    const Vec2 position = *_drawnPosition + Vec2(0, place.Shift);
    if (root->AnchoredPosition() != position) root->SetAnchoredPosition(position);
    // The rest of the root, the dimming and what the window's edges place, stays where it was drawn in the window.
    const Vec2 shift(0, place.Shift);
    for (const Ref<Node>& child : GetNode()->Children()) {
        const Ref<RectTransform> rect = child == Panel ? nullptr : child->Get<RectTransform>();
        if (!rect) continue;
        Drawn& drawn = _drawn[child.Get()];
        if (!drawn.Known) drawn = {true, rect->OffsetMin(), rect->OffsetMax(), child->LocalScale()};
        const Vec2 low = own.Min() + own.Size() * rect->AnchorMin(), high = own.Min() + own.Size() * rect->AnchorMax();
        const Vec2 min = (low + drawn.OffsetMin - shift) / place.Scale - low;
        const Vec2 max = (high + drawn.OffsetMax - shift) / place.Scale - high;
        const Vec3 scale = rect->AnchorMin() == rect->AnchorMax() ? drawn.Scale / place.Scale : drawn.Scale;
        if (child->LocalScale() != scale) child->SetLocalScale(scale);
        if (rect->AnchorMin() == rect->AnchorMax()) {
            // A rect of its own size keeps it, and stays about its pivot.
            const Vec2 pivotAt = low + (drawn.OffsetMin + (drawn.OffsetMax - drawn.OffsetMin) * rect->Pivot());
            const Vec2 target = (pivotAt - shift) / place.Scale;
            const Vec2 size = drawn.OffsetMax - drawn.OffsetMin;
            const Vec2 from = target - low - size * rect->Pivot();
            if (rect->OffsetMin() != from || rect->OffsetMax() != from + size) rect->SetOffsets(from, from + size);
        } else if (rect->OffsetMin() != min || rect->OffsetMax() != max) {
            rect->SetOffsets(min, max);
        }
    }
}

void PopupFit::PutBack() {
    if (const Ref<RectTransform> root = Get<RectTransform>(); root && _drawnPosition)
        root->SetAnchoredPosition(*_drawnPosition);
    for (const Ref<Node>& child : GetNode()->Children()) {
        const auto drawn = _drawn.find(child.Get());
        const Ref<RectTransform> rect = drawn == _drawn.end() ? nullptr : child->Get<RectTransform>();
        if (!rect) continue;
        rect->SetOffsets(drawn->second.OffsetMin, drawn->second.OffsetMax);
        child->SetLocalScale(drawn->second.Scale);
    }
    _drawn.clear();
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
    if (!root || !background || background->GetNode()->Parent() != root) return;
    const Ref<PopupFit> fit = root->GetOrAdd<PopupFit>();
    fit->Panel = panel;
    fit->Background = background->GetNode();
    // Only the root of a dimming and a panel grows: anything else on it may be placed by the window's edges. It still
    // moves, or is made smaller, to keep the panel clear of the counters.
    fit->Grows = root->ChildCount() == 2;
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
