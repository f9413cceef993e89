/*
 * Forwards to the single instances of the shop catalogue and the beginner pack's manager, whose
 * types the header only declares.
 */
#include "game/meta/offers/ShopServices.h"

#include "game/meta/offers/ShopCatalogService.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"

namespace pitfold {

CohortexShopCatalogService& ShopServices::ShopCatalogue() {
    return CohortexShopCatalogService::Instance();
}

IAPBeginnerOfferManager& ShopServices::BeginnerOffer() {
    return IAPBeginnerOfferManager::Instance();
}

} // namespace pitfold
