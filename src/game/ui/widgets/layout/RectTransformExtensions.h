#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class RectTransform;

/// Each sets one edge's distance inwards from its anchor.
namespace RectTransformExtensions {

void SetLeft(Ref<RectTransform> rect, float value);
void SetRight(Ref<RectTransform> rect, float value);
void SetTop(Ref<RectTransform> rect, float value);
void SetBottom(Ref<RectTransform> rect, float value);

} // namespace RectTransformExtensions

} // namespace pitfold
