#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class NoAdsPrompts;

/// Where the no-ads offer finds each service it uses: those that several features share, and its prompts. Each is
/// looked up when asked and never kept; every pointer may be null.
struct NoAdsServices : FeatureServices {
    static NoAdsPrompts& Prompts();
    /// Whether the screens are up already, without searching the scene for them as `Screens()` does.
    static bool HasScreens();
    /// Whether the backend is up already, without searching the scene for it as `Backend()` does.
    static bool HasBackend();
};

} // namespace pitfold
