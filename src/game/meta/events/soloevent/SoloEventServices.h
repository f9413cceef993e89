#pragma once

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class SoloEventManager;
class UISoloEventButton;
class UISoloEventScreen;

/// Where the solo event finds each service it uses: those that several features share, and its manager, home button
/// and screen. Each is looked up when asked and never kept; every getter may answer null.
struct SoloEventServices : FeatureServices {
    static Ref<SoloEventManager> Manager();
    static Ref<UISoloEventButton> Button();
    static Ref<UISoloEventScreen> Screen();
};

} // namespace pitfold
