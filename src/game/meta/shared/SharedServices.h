#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

/// Where the pieces that several features share (the home widgets, the button animations, the milestone bar) find
/// their services: those of every feature, and whether the screens and the banners are there yet. These two never
/// search the scene, whereas `Screens()` and `Banners()` search it for as long as there is none.
struct SharedServices : FeatureServices {
    static bool HasScreens();
    static bool HasBanners();
};

} // namespace pitfold
