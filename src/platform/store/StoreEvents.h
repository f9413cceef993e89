#pragma once

#include <string>

#include "core/data/Enum.h"
#include "core/object/Event.h"

namespace pitfold {

/// A product as the store presents it.
struct StoreProduct {
    std::string Id;
    /// In `CurrencyCode`.
    float Price = 0;
    std::string CurrencyCode;
    std::string LocalizedTitle;
    /// As the player reads it, with the currency: "€4.99".
    std::string LocalizedPriceString;
};

/// Why a purchase did not go through.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    PlayerCancelled,
    PaymentDeclined,
    Unknown,
    /// The store sells it once in a while, and the player has it already: on another device, or before a reinstall.
    AlreadyOwned,
};
ENUM_NAMES(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, PlayerCancelled,
           PaymentDeclined, Unknown, AlreadyOwned)

/// What the in-app store announces.
struct StoreEvents {
    static inline Event<StoreProduct> PurchaseStarted;
    static inline Event<StoreProduct> PurchaseSucceeded;
    /// One that had been left pending, perhaps in an earlier run.
    static inline Event<StoreProduct> PendingPurchaseSucceeded;
    static inline Event<StoreProduct, PurchaseFailureReason> PurchaseFailed;
};

} // namespace pitfold
