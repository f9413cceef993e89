/*
 * Saves the purchase list and sums it up by product on demand.
 */
#include "game/save/states/IapHistory.h"

namespace pitfold {

void IapHistoryEntry::Describe(Fields& fields) {
    fields("productId", productId);
    fields("price", price);
    fields("purchasedDate", purchasedDate);
}

OrderedMap<std::string, ProductAccumulatedEntry> IapHistory::Items() const {
    OrderedMap<std::string, ProductAccumulatedEntry> items;
    for (const IapHistoryEntry& purchase : Purchases) {
        ProductAccumulatedEntry& item = items[purchase.productId];
        // A count of 0 marks an entry just made by the lookup. A later date replaces price and
        // date but carries the count over; purchases dated 10, 30 and 20 give count 3 and the
        // price of 30.
        if (item.Count == 0 || purchase.purchasedDate > item.LastPurchaseDate)
            item = {purchase.productId, purchase.price, purchase.purchasedDate, item.Count};
        ++item.Count;
    }
    return items;
}

void IapHistory::Describe(Fields& fields) {
    fields("Purchases", Purchases, Mark::LocalOnly);
}

} // namespace pitfold
