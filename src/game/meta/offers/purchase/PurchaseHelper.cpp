/*
 * Keeps the player's purchase record, on which the shop relies to tell whether a one-time product
 * is used up. TrackPurchase fills the list of bought ids and the spending figures;
 * IsBoughtOutByPlayer reads that list together with the catalogue.
 */
#include "game/meta/offers/purchase/PurchaseHelper.h"

#include "core/time/Clock.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "sdk/Nimbra.h"

namespace pitfold::PurchaseHelper {

void TrackPurchase(const std::string& productId, float price) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    StoreState& store = PfdSaveGame::Get<StoreState>();
    // The list holds each id once, while the figures below count repeats: the same product bought
    // twice at 1.99 gives one id, a count of 2 and a total of 3.98.
    if (std::ranges::find(store.PurchasedProducts, productId) == store.PurchasedProducts.end()) {
        store.PurchasedProducts.push_back(productId);
        PfdSaveGame::SetDirty<StoreState>();
        player.AddToRecordData(GameRecordType::UpdateIapsBoughtList, ShopServices::ServerTime());
    }
    Nimbra::Analytics().SetUserAttribute("last_iap_bought", productId);

    SegmentationState& segmentation = PfdSaveGame::Get<SegmentationState>();
    segmentation.MaxPriceOfIapPurchased = std::max(segmentation.MaxPriceOfIapPurchased, price);
    ++segmentation.NumberOfIapPurchased;
    segmentation.TotalIapSpent += price;
    segmentation.DateOfLastIapPurchased = Clock::Now().Date().ToUniversalTime();
    player.AddToRecordData(GameRecordType::UpdateSegmentationState, ShopServices::Clock()->UtcNow());
    PfdSaveGame::SetDirty<SegmentationState>();
    // Marked once, after both record entries above have been added.
    PfdSaveGame::SetDirty<PlayerState>();
}

bool IsBoughtOutByPlayer(const std::string& productId) {
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    const std::optional<StoreItemData> item = catalogue ? catalogue->TryGetStoreItemById(productId) : std::nullopt;
    // An unknown product, or a missing catalogue, counts as one that can be sold again.
    if (!item || !item->BuyableOnlyOnce) return false;
    const std::shared_ptr<StoreState> store = PfdSaveGame::TryGet<StoreState>();
    return store && std::ranges::find(store->PurchasedProducts, productId) != store->PurchasedProducts.end();
}

} // namespace pitfold::PurchaseHelper
