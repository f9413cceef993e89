/*
 * Turns a reported store purchase into goods. The purchase is first written into the save states,
 * then the product's bundle is looked up and each of its entries passes along a chain of mediators
 * until one takes it. What was taken, and by which mediator, becomes the labels of one metric.
 * After that come the backend inventory, the state sync and the shop's cards. The chain is built
 * once and shared by all purchases, so a mediator must keep nothing that belongs to a single
 * purchase.
 */
#include "game/meta/offers/purchase/PlayfabIAPModule.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/chainoffers/ChainOfferPurchaseMediator.h"
#include "game/meta/offers/purchase/IAPAnalyticsModule.h"
#include "game/meta/offers/purchase/PurchaseHelper.h"
#include "game/meta/offers/purchase/ShopItemPurchaseMediators.h"
#include "game/meta/offers/shop/ShopEntries.h"
#include "game/meta/seasonpass/SeasonPassPurchaseMediator.h"
#include "game/ui/home/HomePending.h"
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {
namespace {

/// Asked in this order; the first that takes an item keeps it.
std::vector<std::unique_ptr<IShopItemPurchaseMediator>> MakeMediators() {
    std::vector<std::unique_ptr<IShopItemPurchaseMediator>> mediators;
    // Being first, this one ends the search for "Battlepass" and "Special Pack": the mediators
    // below are not asked about them.
    mediators.push_back(std::make_unique<InventoryPurchaseMediator>());
    mediators.push_back(std::make_unique<RewardPurchaseMediator>());
    mediators.push_back(std::make_unique<NoAdsPurchaseMediator>());
    mediators.push_back(std::make_unique<ChainOfferPurchaseMediator>());
    mediators.push_back(std::make_unique<SeasonPassPurchaseMediator>());
    return mediators;
}

const std::vector<std::unique_ptr<IShopItemPurchaseMediator>>& Mediators() {
    static const auto mediators = MakeMediators();
    return mediators;
}

// Runs after the goods are granted, so a failure is logged and goes no further. Let through, it
// would keep PurchaseOnPlayFab from reaching the sync.
void RecordProcessed(const OrderedMap<std::string, std::string>& labels) {
    try {
        MetricLabels metricLabels;
        std::vector<std::string> written;
        for (const auto& [key, value] : labels) {
            metricLabels.push_back(MakeLabel(key, value));
            written.push_back(key + "=" + value);
        }
        metricLabels.push_back(MakeLabel("GameState", std::string(EnumName(GameplayProxy::GameState()))));
        // The gauge's value is a constant 0; what it tells lies in the labels.
        IMetricRecorderFactory::Default()->CreateGauge(PlayfabIAPModule::ProcessedMetric)->Record(0, metricLabels);
        Log::Info("[PlayfabIAPModule]: {} - {}", PlayfabIAPModule::ProcessedMetric, Text::Join(", ", written));
    } catch (const std::exception& error) {
        Log::Error("[PlayfabIAPModule]: There was an error logging metric {}. Reason: {}",
                   PlayfabIAPModule::ProcessedMetric, error.what());
    }
}

} // namespace

void PlayfabIAPModule::PurchaseOnPlayFab(const StoreProduct& product, bool report) {
    // Must come first: IsBoughtOutByPlayer, asked at the end, searches the list that this call
    // fills.
    PurchaseHelper::TrackPurchase(product.Id, product.Price);
    if (report) IAPAnalyticsModule::SendAttributionEvents(product);

    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    // A missing catalogue and an unknown product both end in the error below, yet the sync and the
    // shop's clean-up still run.
    if (const std::optional<CatalogItemData> bundle = catalogue ? catalogue->TryGetBundleById(product.Id) : std::nullopt) {
        HandleProductPurchase(product.Id, *bundle);
        if (IGameManager* const game = ShopServices::Game(); game && game->HasGameStarted) {
            HomePending::ResetPendingCoins();
            HomePending::ResetPendingLives();
        }
    } else {
        Log::Error("[PlayfabIAPModule]: No bundle holds the product {}, so nothing is granted.", product.Id);
    }

    if (IPlayfabManager* backend = ShopServices::Backend(); backend && backend->Inventory())
        backend->Inventory()->SendCurrentInventoryChanges({}, true);
    if (const Ref<StateSyncService> sync = ShopServices::Sync()) sync->SynchronizeStates();
    // A product sold once leaves the shop with its purchase; one that sells again keeps its card.
    if (PurchaseHelper::IsBoughtOutByPlayer(product.Id)) ShopEntries::RemoveProduct(product.Id);
}

// For a bundle holding only "Battlepass" the labels are sku, name and
// Battlepass=InventoryPurchaseMediator. An entry that no mediator takes gets no label.
OrderedMap<std::string, std::string> PlayfabIAPModule::HandleProductPurchase(const std::string& productId,
                                                                              const CatalogItemData& bundle) {
    OrderedMap<std::string, std::string> labels;
    labels["sku"] = productId;
    labels["name"] = bundle.Name;
    for (const auto& [itemId, amount] : bundle.Content) {
        // One item that fails to pay must not cost the player the rest of the bundle.
        try {
            const std::pair<std::string, int> item{itemId, amount};
            // An exception leaves this loop, so the mediators after the failing one are not asked
            // about the entry, and it stays without a label.
            for (const auto& mediator : Mediators()) {
                if (!mediator->ProcessPurchase(item)) continue;
                labels[itemId] = mediator->Name();
                break;
            }
        } catch (const std::exception& error) {
            Log::Error("[PlayfabIAPModule]: The item {} of {} could not be granted: {}", itemId, productId, error.what());
        }
    }
    RecordProcessed(labels);
    return labels;
}

} // namespace pitfold
