#include "engine/ui/CanvasGroup.h"

#include "engine/ui/draw/UiTree.h"

namespace pitfold {

REGISTER_TYPE(CanvasGroup);

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", Alpha);
    fields("interactable", Interactable);
    fields("blocks", BlocksRaycasts);
    fields("ignoreParents", IgnoreParentGroups);
    fields("grey", Grey);
}

void CanvasGroup::OnEnable() {
    UiTree::Invalidate();
}

void CanvasGroup::OnDisable() {
    UiTree::Invalidate();
}

void CanvasGroup::OnParentChanged() {
    // Brought below a group that lets the pointer through, one that ignores it would block again.
    UiTree::Invalidate();
}

} // namespace pitfold
