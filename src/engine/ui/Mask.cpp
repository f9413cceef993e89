/*
 * Holds only the clip's settings, and invalidates UiTree when the mask is switched on or off.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/draw/UiTree.h"

namespace pitfold {

REGISTER_TYPE(Mask);

void Mask::Describe(Fields& fields) {
    fields("padding", Padding);
    fields("radius", Radius);
}

void Mask::OnEnable() {
    RectTransform::Of(GetNode());
    UiTree::Invalidate();
}

void Mask::OnDisable() {
    UiTree::Invalidate();
}

} // namespace pitfold
