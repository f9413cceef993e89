/*
 * Ties a graphic to its rect and tells UiTree whether it starts a tree of its own.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/draw/UiTree.h"

namespace pitfold {

void Graphic::Describe(Fields& fields) {
    fields("color", Tint);
    fields("blocks", RaycastTarget);
    fields("grey", Grey);
    InWorld.Describe(fields);
}

Ref<RectTransform> Graphic::GetRect() const {
    if (!_rect) _rect = RectTransform::Of(GetNode());
    return _rect;
}

void Graphic::OnEnable() {
    GetRect();
    OnParentChanged();
}

void Graphic::OnDisable() {
    UiTree::SetRoot(*this, false);
}

void Graphic::OnParentChanged() {
    const Ref<Node> parent = GetNode()->Parent();
    // A root has neither a canvas nor another graphic above it; otherwise it is reached through
    // that one.
    UiTree::SetRoot(*this, !GetInParents<Canvas>() && !(parent && parent->GetInParents<Graphic>()));
}

} // namespace pitfold
