#pragma once

#include <optional>

#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

/// The phone's in-app store, as the game sees it. Every report also goes out through `StoreEvents`.
class IStore {
public:
    /// Pays for a purchase: called once for each one that the store has taken money for, also for one left over from
    /// an earlier run, with the store's own order id. The purchase counts as delivered only once the task has ended;
    /// until then the store offers it again at each start. `boughtAt` is the store's time of the purchase for an order
    /// left from before, when the store tells it, and nothing for one bought in this run.
    using DeliveryHandler =
        std::function<Task<>(StoreProduct product, std::string orderId, std::optional<DateTime> boughtAt)>;

    static inline std::shared_ptr<IStore> Instance;

    virtual ~IStore() = default;

    /// Loads the products of these ids, and delivers what is pending. Safe to call again: each call looks for
    /// pending purchases anew.
    virtual void Initialize(std::vector<std::string> productIds, DeliveryHandler deliver) = 0;
    virtual bool IsReady() const = 0;
    Event<> Ready;

    /// Nothing for a product that the store does not sell.
    virtual std::optional<StoreProduct> GetProduct(const std::string& productId) const = 0;
    /// The store sells it, and a purchase could start now.
    virtual bool IsAvailable(const std::string& productId) const = 0;
    /// True once the product is paid for and delivered. `source` says where the player tapped, for the reports.
    virtual Task<bool> Buy(std::string productId, std::string source) = 0;
    /// A purchase is between its start and its end.
    virtual bool IsPurchasing() const = 0;

    /// Whether the player has ever bought a product that switches advertisements off, as the store's records say:
    /// this outlives a reinstall. Raised by `NoAdsReported` when the store learns it.
    virtual bool OwnsNoAds() const = 0;
    Event<bool> NoAdsReported;
};

} // namespace pitfold
