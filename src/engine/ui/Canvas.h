#pragma once

#include "engine/ui/RectTransform.h"

namespace pitfold {

enum class CanvasSpace { Screen, World };
ENUM_NAMES(CanvasSpace, Screen, World)

/// The root of a tree of UI. A screen canvas covers the window, scaled so that at least 1080 x 1920 units fit. A nested
/// one with `overrideSorting` lifts its subtree out of the tree's order and its masks, for drawing and for the pointer.
class Canvas final : public Component {
public:
    static inline const Vec2 ReferenceSize{1080, 1920};

    void Describe(Fields& fields) override;

    /// The window in pixels, and how many of them a unit of a screen canvas takes.
    static Vec2 ScreenSize();
    static float ScaleFactor();
    /// The part of the window that nothing covers, in pixels.
    static Rect SafeArea();
    static void SetSafeInsets(Edges pixels);

    CanvasSpace Space() const { return _space; }
    bool IsRoot() const;
    Ref<Canvas> Root() const;

    /// Higher is in front.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrides);
    /// When false, the pointer passes through everything on this canvas.
    bool ReceivesPointer = true;

    /// Gives a root screen canvas the window's size. The UI calls it when that changes.
    void FitToScreen();

private:
    void OnEnable() override;
    void OnDisable() override;

    CanvasSpace _space = CanvasSpace::Screen;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

} // namespace pitfold
