#pragma once

#include "core/data/Fields.h"

namespace pitfold {

struct IapHistoryEntry {
    std::string productId;
    float price = 0;
    /// As `DateTime::ToBinary` packs it.
    int64_t purchasedDate = 0;

    void Describe(Fields& fields);
};

/// All the purchases of one product.
struct ProductAccumulatedEntry {
    std::string Id;
    float LastPrice = 0;
    int64_t LastPurchaseDate = 0;
    int Count = 0;
};

/// The player's store purchases, oldest first.
struct IapHistory {
    std::vector<IapHistoryEntry> Purchases;

    /// By product id, in the order of first purchase.
    OrderedMap<std::string, ProductAccumulatedEntry> Items() const;
    void Describe(Fields& fields);
};

} // namespace pitfold
