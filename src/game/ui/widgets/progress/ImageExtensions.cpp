/*
 * Sets an image's fill and width together, at once or over a tween.
 */
#include "game/ui/widgets/progress/ImageExtensions.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

void ImageExtensions::SetFillAmountWidth(Ref<Image> image, float value, float minSize, float maxSize) {
    image->FillAmount = Math::Clamp01(value);
    // With sizes 20 and 120, a value of 0.5 gives a width of 70.
    image->GetRect()->SetWidth(Math::Lerp(minSize, maxSize, image->FillAmount));
}

Tween ImageExtensions::DOFillAmountWidth(Ref<Image> image, float endValue, float minSize, float maxSize,
                                         float duration) {
    // The tween drives the fill alone, and each update derives the width from it.
    return UiTween::Fill(image, endValue, duration).OnUpdate([=] {
        SetFillAmountWidth(image, image->FillAmount, minSize, maxSize);
    });
}

} // namespace pitfold
