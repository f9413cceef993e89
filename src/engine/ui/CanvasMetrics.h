#pragma once

#include "core/math/Math.h"

namespace pitfold {

/// The size of the window as the UI sees it, for code that measures the screen without holding a canvas. `Canvas` has
/// these too.
struct CanvasMetrics {
    /// A screen canvas is scaled so that at least this many units fit.
    static inline const Vec2 ReferenceSize{1080, 1920};

    /// The window in pixels, and how many of them a unit of a screen canvas takes.
    static Vec2 ScreenSize();
    static float ScaleFactor();
    /// The part of the screen that nothing covers, in pixels: on a desktop, the whole window.
    static Rect SafeArea() { return Rect::FromMinMax({}, ScreenSize()); }
};

} // namespace pitfold
