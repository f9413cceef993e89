#pragma once

#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class RectTransform;
class ScrollView;

/// Centring in a scroll view. Axis 0 is horizontal and 1 vertical; along one that has nothing to scroll, the position
/// stays.
namespace ScrollRectExtension {

float GetNormalizedScrollToCenterPosition(Ref<ScrollView> scrollRect, Ref<RectTransform> target, int axis);
float GetVerticalNormalizedScrollToCenterPosition(Ref<ScrollView> scrollRect, Ref<RectTransform> target);
void ScrollToCenter(Ref<ScrollView> scrollRect, Ref<RectTransform> target);
float NormalizeScrollDistance(Ref<ScrollView> scrollRect, int axis, float distance);

/// Empty without a source.
Rect TransformBoundsTo(Ref<RectTransform> source, Ref<RectTransform> target);
/// In the rect's size, centred on its anchored position.
bool ContainsPoint(Ref<RectTransform> rect, Vec2 point);
Rect GetWorldSpaceRect(Ref<RectTransform> rect);

} // namespace ScrollRectExtension

} // namespace pitfold
