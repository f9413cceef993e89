#pragma once

#include "engine/ui/CanvasMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldDrawing.h"

namespace pitfold {

enum class CanvasSpace { Screen, World };
ENUM_NAMES(CanvasSpace, Screen, World)

/// The root of a tree of UI. A screen canvas covers the window, scaled so that at least 1080 x 1920 units fit. A nested
/// one with `overrideSorting` lifts its subtree out of the tree's order and its masks, for drawing and for the pointer:
/// to its own order, or to that of the canvas around it where that is higher, so that what a popup lifts of its own
/// stays above the popup.
class Canvas final : public Component, public CanvasMetrics {
public:
    void Describe(Fields& fields) override;

    CanvasSpace Space() const { return _space; }
    bool IsRoot() const;
    Ref<Canvas> Root() const;

    /// Higher is in front.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    /// The order at which `node` is drawn: that of the nearest canvas that has its own.
    static int OrderOf(Ref<Node> node);
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrides);
    /// When false, the pointer passes through everything on this canvas.
    bool ReceivesPointer = true;
    WorldDrawing InWorld;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void FitToScreen();

    CanvasSpace _space = CanvasSpace::Screen;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    bool _fitted = false;
};

} // namespace pitfold
