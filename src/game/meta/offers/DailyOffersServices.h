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
};

} // namespace pitfold
