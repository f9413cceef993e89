#pragma once

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class RaceSoloManager;
class UIRaceSoloButton;
class UIRaceSoloScreen;

/// Where the solo race finds each service it uses: those that several features share, and its own manager, screen
/// and home button. Each is looked up when asked and never kept; every getter may answer null.
struct RaceSoloServices : FeatureServices {
    /// The race itself, which outlives the scenes; empty until its first copy is made.
    static Ref<RaceSoloManager> Manager();
    /// The race's screen of the current scene.
    static Ref<UIRaceSoloScreen> Screen();
    /// The home button of the current scene.
    static Ref<UIRaceSoloButton> Button();
};

} // namespace pitfold
