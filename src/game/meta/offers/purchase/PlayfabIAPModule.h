#pragma once

#include "core/data/OrderedMap.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

struct CatalogItemData;

/// Pays for a purchase that the store has reported: the only road by which a purchase pays.
class PlayfabIAPModule {
public:
    static constexpr const char* ProcessedMetric = "pfd.iap.processed";

    /// Grants the goods of the product's bundle, reports the purchase, and brings the backend and the shop up to date.
    /// The sync that it starts may read the states before it returns, so what records the purchase as paid is
    /// recorded before it is called. Without `report`, for a purchase paid again on other progress, the attribution
    /// hears nothing: it has had the purchase once.
    static void PurchaseOnPlayFab(const StoreProduct& product, bool report = true);
    /// Hands each entry of the bundle to the mediators. Gives the labels of the metric that it records.
    static OrderedMap<std::string, std::string> HandleProductPurchase(const std::string& productId,
                                                                      const CatalogItemData& bundle);
};

} // namespace pitfold
