/*
 * Forwards to each manager's own single instance, which lets the services header get by with
 * forward declarations of both.
 */
#include "game/meta/offers/DailyOffersServices.h"

#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"

namespace pitfold {

IAPBeginnerOfferManager& DailyOffersServices::BeginnerOffer() {
    return IAPBeginnerOfferManager::Instance();
}

IAPTimedSpecialOfferManager& DailyOffersServices::TimedOffer() {
    return IAPTimedSpecialOfferManager::Instance();
}

} // namespace pitfold
