#pragma once

#include "engine/anim/Tween.h"

namespace pitfold {

class Image;

/// Ties an image's width to its fill amount.
namespace ImageExtensions {

void SetFillAmountWidth(Ref<Image> image, float value, float minSize, float maxSize);
Tween DOFillAmountWidth(Ref<Image> image, float endValue, float minSize, float maxSize, float duration);

} // namespace ImageExtensions

} // namespace pitfold
