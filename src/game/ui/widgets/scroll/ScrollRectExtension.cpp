/*
 * Works out the normalized position that brings a target to the middle of the viewport, and can
 * apply it vertically. The target's bounds are taken into the viewport's space, the gap between
 * the two centres is divided by the scroll range, and the share is taken off the current position.
 */
#include "game/ui/widgets/scroll/ScrollRectExtension.h"

#include "engine/ui/controls/ScrollView.h"

namespace pitfold {

namespace ScrollRectExtension {

float GetNormalizedScrollToCenterPosition(Ref<ScrollView> scrollRect, Ref<RectTransform> target, int axis) {
    const Ref<RectTransform> view = scrollRect->Viewport();
    // A target centred 100 higher than the view gives -100; with a range of 400 and a position of
    // 0.5, the result is 0.5 + 0.25 = 0.75.
    const float distance = (view->LocalRect().Center() - TransformBoundsTo(target, view).Center())[axis];
    return Math::Clamp01(scrollRect->NormalizedPosition()[axis] - NormalizeScrollDistance(scrollRect, axis, distance));
}

float GetVerticalNormalizedScrollToCenterPosition(Ref<ScrollView> scrollRect, Ref<RectTransform> target) {
    return GetNormalizedScrollToCenterPosition(scrollRect, target, 1);
}

void ScrollToCenter(Ref<ScrollView> scrollRect, Ref<RectTransform> target) {
    scrollRect->SetVerticalPosition(GetVerticalNormalizedScrollToCenterPosition(scrollRect, target));
}

float NormalizeScrollDistance(Ref<ScrollView> scrollRect, int axis, float distance) {
    const float range = scrollRect->Range()[axis];
    return range > 0 ? distance / range : 0;
}

Rect TransformBoundsTo(Ref<RectTransform> source, Ref<RectTransform> target) {
    return source ? source->RectIn(target->GetNode()) : Rect();
}

bool ContainsPoint(Ref<RectTransform> rect, Vec2 point) {
    // Points on the edge count as inside. The point must be in the same space as the anchored
    // position.
    return glm::all(glm::lessThanEqual(glm::abs(point - rect->AnchoredPosition()), rect->Size() / 2.0f));
}

Rect GetWorldSpaceRect(Ref<RectTransform> rect) {
    return rect->WorldRect();
}

} // namespace ScrollRectExtension

} // namespace pitfold
