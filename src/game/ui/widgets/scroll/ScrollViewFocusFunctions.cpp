/*
 * Turns a focus point into a normalized scroll position, which is then set at once or glided to.
 * An item is reduced to its centre in content coordinates and goes through the point version. The
 * routines work out their target once at the start, so content that changes during the glide is
 * not followed.
 */
#include "game/ui/widgets/scroll/ScrollViewFocusFunctions.h"

#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"

namespace pitfold {

namespace ScrollViewFocusFunctions {

Vec2 CalculateFocusedScrollPosition(Ref<ScrollView> scrollView, Vec2 focusPoint) {
    Layout::RebuildNow();
    const Vec2 scale = scrollView->Content()->GetNode()->LocalScale();
    const Vec2 viewport = scrollView->Viewport()->Size();
    const Vec2 range = scrollView->Content()->Size() * scale - viewport;
    // Content 1000 long in a view of 400 has a range of 600: a point at 500 gives (500 - 200) /
    // 600 = 0.5, and one at 100 gives a negative value, clamped to 0.
    const Vec2 hidden = focusPoint * scale - viewport / 2.0f;
    Vec2 position = scrollView->NormalizedPosition();
    // An axis that is switched off or has nothing to scroll keeps its current position, which also
    // avoids a division by 0.
    if (scrollView->Horizontal && range.x > 0) position.x = Math::Clamp01(hidden.x / range.x);
    if (scrollView->Vertical && range.y > 0) position.y = Math::Clamp01(hidden.y / range.y);
    return position;
}

Vec2 CalculateFocusedScrollPosition(Ref<ScrollView> scrollView, Ref<RectTransform> item) {
    // Needed besides the rebuild in the point version, since the item is measured before that call
    // runs.
    Layout::RebuildNow();
    const Ref<RectTransform> content = scrollView->Content();
    return CalculateFocusedScrollPosition(scrollView,
                                          item->RectIn(content->GetNode()).Center() - content->LocalRect().Min());
}

void FocusAtPoint(Ref<ScrollView> scrollView, Vec2 point) {
    scrollView->SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, point));
}

void FocusOnItem(Ref<ScrollView> scrollView, Ref<RectTransform> item) {
    scrollView->SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

Routine LerpToScrollPositionRoutine(Ref<ScrollView> scrollView, Vec2 targetNormalizedPos, float speed) {
    const Vec2 start = scrollView->NormalizedPosition();
    // Halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the distance is done. The loop ends only
    // with a `speed` above 0; at 2 it takes about half a second.
    for (float t = 0; t < 1; t += speed * Time::UnscaledDelta()) {
        scrollView->SetNormalizedPosition(glm::mix(start, targetNormalizedPos, 1 - (1 - t) * (1 - t)));
        co_await NextFrame();
    }
    // The loop stops without having set the position for t = 1, so the exact target is set here.
    scrollView->SetNormalizedPosition(targetNormalizedPos);
}

Routine FocusAtPointRoutine(Ref<ScrollView> scrollView, Vec2 point, float speed) {
    co_await LerpToScrollPositionRoutine(scrollView, CalculateFocusedScrollPosition(scrollView, point), speed);
}

Routine FocusOnItemRoutine(Ref<ScrollView> scrollView, Ref<RectTransform> item, float speed) {
    co_await LerpToScrollPositionRoutine(scrollView, CalculateFocusedScrollPosition(scrollView, item), speed);
}

} // namespace ScrollViewFocusFunctions

} // namespace pitfold
