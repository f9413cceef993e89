#pragma once

#include "core/object/Ref.h"
#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class FlashEventManager;
class UIFlashEventButton;

/// Where the flash event finds each service it uses: those that several features share, and its manager and home
/// button. Each is looked up when asked and never kept; every getter may answer null.
struct FlashEventServices : FeatureServices {
    static Ref<FlashEventManager> Manager();
    static Ref<UIFlashEventButton> Button();
};

} // namespace pitfold
