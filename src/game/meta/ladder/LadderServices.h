#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class LadderClaimRewardAnim;
class LadderManager;
class LadderPanel;
class ThematicOverrideManager;

/// Where the treasure hunt finds each service it uses: those that several features share, its own manager and
/// views, and the theme's overrides of its items. Each is looked up when asked and never kept; every getter may
/// answer null.
struct LadderServices : FeatureServices {
    /// The manager of this boot of the game scene.
    static LadderManager* Manager();
    static Ref<LadderPanel> Panel();
    static Ref<LadderClaimRewardAnim> ClaimAnimation();
    static Ref<ThematicOverrideManager> Themes();
};

} // namespace pitfold
