#pragma once

#include <string>

#include "core/object/Event.h"

namespace pitfold {

struct StoreProduct {
    std::string Id;
    /// In US dollars.
    float Price = 0;
};

/// What the in-app store announces.
struct StoreEvents {
    static inline Event<StoreProduct> PurchaseSucceeded;
    /// One that had been left pending, perhaps in an earlier run.
    static inline Event<StoreProduct> PendingPurchaseSucceeded;
};

} // namespace pitfold
