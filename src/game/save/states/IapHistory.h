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

/// The player's store purchases, oldest first.
struct IapHistory {
    std::vector<IapHistoryEntry> Purchases;

    void Describe(Fields& fields);
};

} // namespace pitfold
