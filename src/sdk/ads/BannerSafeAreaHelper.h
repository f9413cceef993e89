#pragma once

#include "core/math/Math.h"

namespace pitfold {

class BannerSafeAreaHelper {
public:
    /// The screen's safe area in pixels from the bottom-left corner, less the strip of a banner on show, once the ads
    /// exist.
    static Rect GetBannerAdjustedSafeArea();
};

} // namespace pitfold
