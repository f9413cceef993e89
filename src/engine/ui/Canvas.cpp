/*
 * Registers root canvases with UiTree and fits those in screen space to the window. Enabling and
 * reparenting both go through OnParentChanged, while a change of display size goes straight to
 * FitToScreen. Sorting orders resolve upwards, from a node through the canvases around it to the
 * root.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Display.h"
#include "engine/ui/draw/UiTree.h"

namespace pitfold {

REGISTER_TYPE(Canvas);

void Canvas::Describe(Fields& fields) {
    fields("space", _space);
    fields("order", _sortingOrder);
    fields("overrideSorting", _overrideSorting);
    fields("receivesPointer", ReceivesPointer);
    InWorld.Describe(fields);
}

Vec2 CanvasMetrics::ScreenSize() {
    // Never below one pixel, since FitToScreen divides by a factor made from this.
    return glm::max(Vec2(Display::Size()), Vec2(1));
}

float CanvasMetrics::ScaleFactor() {
    const Vec2 ratio = ScreenSize() / ReferenceSize;
    return std::min(ratio.x, ratio.y);
}

bool Canvas::IsRoot() const {
    const Ref<Node> parent = GetNode()->Parent();
    return !parent || !parent->GetInParents<Canvas>();
}

Ref<Canvas> Canvas::Root() const {
    return IsRoot() ? Get<Canvas>() : GetNode()->Parent()->GetInParents<Canvas>()->Root();
}

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    UiTree::Invalidate();
}

int Canvas::OrderOf(Ref<Node> node) {
    const Ref<Canvas> canvas = node ? node->GetInParents<Canvas>() : nullptr;
    if (!canvas) return 0;
    if (canvas->IsRoot()) return canvas->_sortingOrder;
    const int around = OrderOf(canvas->GetNode()->Parent());
    // Inside a root of order 10, an overriding canvas of order 5 draws at 10, and one of order 20
    // at 20.
    return canvas->_overrideSorting ? std::max(canvas->_sortingOrder, around) : around;
}

void Canvas::SetOverrideSorting(bool overrides) {
    _overrideSorting = overrides;
    UiTree::Invalidate();
}

void Canvas::OnEnable() {
    // Comes first because FitToScreen uses the rect.
    RectTransform::Of(GetNode());
    Display::SizeChanged.Subscribe(this, &Canvas::FitToScreen);
    OnParentChanged();
}

void Canvas::OnDisable() {
    Display::SizeChanged.Unsubscribe(this);
    UiTree::SetRoot(*this, false);
}

void Canvas::OnParentChanged() {
    UiTree::SetRoot(*this, IsRoot());
    FitToScreen();
}

void Canvas::FitToScreen() {
    const Ref<RectTransform> rect = Get<RectTransform>();
    // The previous state is kept so that a canvas that stops being fitted is reset once, and one
    // never fitted keeps its own scale and rect.
    const bool wasFitted = std::exchange(_fitted, _space == CanvasSpace::Screen && IsRoot());
    if (_fitted) {
        GetNode()->SetLocalScale(ScaleFactor());
        GetNode()->SetPosition({ScreenSize() / 2.0f, 0});
        rect->SetPivot(Vec2(0.5f));
        rect->SetSize(ScreenSize() / ScaleFactor());
    } else if (wasFitted) {
        GetNode()->SetLocalScale(1);
        rect->Fill();
    }
}

} // namespace pitfold
