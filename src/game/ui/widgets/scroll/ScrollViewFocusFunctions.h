#pragma once

#include "core/async/Routine.h"
#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class RectTransform;
class ScrollView;

/// Brings a point or an item as near to the middle of a scroll view as it can come. Points are measured from the
/// content's bottom left corner.
namespace ScrollViewFocusFunctions {

Vec2 CalculateFocusedScrollPosition(Ref<ScrollView> scrollView, Vec2 focusPoint);
Vec2 CalculateFocusedScrollPosition(Ref<ScrollView> scrollView, Ref<RectTransform> item);
void FocusAtPoint(Ref<ScrollView> scrollView, Vec2 point);
void FocusOnItem(Ref<ScrollView> scrollView, Ref<RectTransform> item);

/// These ease out, in unscaled time; `speed` is the share of the glide done in a second.
Routine LerpToScrollPositionRoutine(Ref<ScrollView> scrollView, Vec2 targetNormalizedPos, float speed);
Routine FocusAtPointRoutine(Ref<ScrollView> scrollView, Vec2 point, float speed);
Routine FocusOnItemRoutine(Ref<ScrollView> scrollView, Ref<RectTransform> item, float speed);

} // namespace ScrollViewFocusFunctions

} // namespace pitfold
