#include "game/meta/offers/DailyOffersServices.h"

#include "game/backend/hosted/PlayfabManager.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

IAPBeginnerOfferManager& DailyOffersServices::BeginnerOffer() {
    return IAPBeginnerOfferManager::Instance();
}

IAPTimedSpecialOfferManager& DailyOffersServices::TimedOffer() {
    return IAPTimedSpecialOfferManager::Instance();
}

bool DailyOffersServices::HasScreens() {
    return UIManager::HasInstance();
}

bool DailyOffersServices::HasBackendComponent() {
    return PlayfabManager::HasInstance();
}

} // namespace pitfold
