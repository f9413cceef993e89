#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class NoAdsPrompts;

/// Where the no-ads offer finds each service it uses: those that several features share, and its prompts. Each is
/// looked up when asked and never kept; every pointer may be null.
struct NoAdsServices : FeatureServices {
    static NoAdsPrompts& Prompts();
};

} // namespace pitfold
