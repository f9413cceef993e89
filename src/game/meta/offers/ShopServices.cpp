#include "game/meta/offers/ShopServices.h"

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/offers/ShopCatalogService.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

CohortexShopCatalogService& ShopServices::ShopCatalogue() {
    return CohortexShopCatalogService::Instance();
}

IAPBeginnerOfferManager& ShopServices::BeginnerOffer() {
    return IAPBeginnerOfferManager::Instance();
}

bool ShopServices::HasScreens() {
    return UIManager::HasInstance();
}

bool ShopServices::HasBackend() {
    return IPlayfabManager::HasInstance();
}

} // namespace pitfold
