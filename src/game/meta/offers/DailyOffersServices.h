#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class IAPBeginnerOfferManager;
class IAPTimedSpecialOfferManager;

/// Where the daily offers (the beginner pack and the weekly timed offer) find each service they use: those that
/// several features share, and their two managers. Each is looked up when asked and never kept; every pointer may be
/// null.
struct DailyOffersServices : FeatureServices {
    static IAPBeginnerOfferManager& BeginnerOffer();
    static IAPTimedSpecialOfferManager& TimedOffer();
    /// Whether the screens are up already, without searching the scene for them as `Screens()` does.
    static bool HasScreens();
    /// Whether the backend's component is up already, without searching the scene for it as `BackendComponent()`
    /// does.
    static bool HasBackendComponent();
};

} // namespace pitfold
