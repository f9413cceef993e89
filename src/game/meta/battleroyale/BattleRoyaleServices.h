#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class DynamicDifficultyService;

/// Where the battle royale finds each service it uses: those that several features share, and the difficulty of its
/// own. Each is looked up when asked and never kept; the pointers may be null.
struct BattleRoyaleServices : FeatureServices {
    static DynamicDifficultyService& Difficulty();
};

} // namespace pitfold
