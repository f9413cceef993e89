#pragma once

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class ClassicRaceManager;
class UIClassicRaceButton;

/// Where the classic race finds each service it uses: those that several features share, and its own manager and
/// home button. Each is looked up when asked and never kept; every getter may answer null.
struct ClassicRaceServices : FeatureServices {
    /// The race itself, which outlives the scenes; empty until its first copy is made.
    static Ref<ClassicRaceManager> Manager();
    /// The home button of the current scene.
    static Ref<UIClassicRaceButton> Button();
};

} // namespace pitfold
