/*
 * Changes one offset of a rect and writes the other three back as they were.
 */
#include "game/ui/widgets/layout/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace pitfold {

namespace RectTransformExtensions {

void SetLeft(Ref<RectTransform> rect, float value) {
    rect->SetOffsets({value, rect->OffsetMin().y}, rect->OffsetMax());
}

void SetRight(Ref<RectTransform> rect, float value) {
    // Right and top are negated, since offsets grow to the right and up: 20 inwards from the right
    // is an offset of -20.
    rect->SetOffsets(rect->OffsetMin(), {-value, rect->OffsetMax().y});
}

void SetTop(Ref<RectTransform> rect, float value) {
    rect->SetOffsets(rect->OffsetMin(), {rect->OffsetMax().x, -value});
}

void SetBottom(Ref<RectTransform> rect, float value) {
    rect->SetOffsets({rect->OffsetMin().x, value}, rect->OffsetMax());
}

} // namespace RectTransformExtensions

} // namespace pitfold
