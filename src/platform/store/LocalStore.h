#pragma once

#include "core/data/OrderedMap.h"
#include "platform/store/IStore.h"

namespace pitfold {

/// The price list of the local store: content/config/store.json.
struct StoreSettings {
    /// What every product id of the store begins with.
    std::string ProductPrefix;
    std::string CurrencyCode;
    std::string CurrencySymbol;
    /// By the product id without its prefix.
    OrderedMap<std::string, float> Prices;

    static StoreSettings Load();
    void Describe(Fields& fields);
};

/// Stands in for the phone's store. No money is ever taken: a purchase asks the player to confirm on the store's own
/// sheet, and the local services keep the record of it under the player's login.
class LocalStore final : public IStore {
public:
    /// Shows the store's sheet over the game, and tells whether the player confirmed.
    using ConfirmHandler = std::function<Task<bool>(StoreProduct product)>;

    LocalStore(StoreSettings settings, ConfirmHandler confirm);

    void Initialize(std::vector<std::string> productIds, DeliveryHandler deliver) override;
    bool IsReady() const override { return _isReady; }
    std::optional<StoreProduct> GetProduct(const std::string& productId) const override;
    bool IsAvailable(const std::string& productId) const override;
    Task<bool> Buy(std::string productId, std::string source) override;
    bool IsPurchasing() const override { return _isPurchasing; }
    bool OwnsNoAds() const override { return _ownsNoAds; }

private:
    Task<> DeliverPending();
    Task<bool> Deliver(StoreProduct product, std::string orderId, std::optional<DateTime> boughtAt = std::nullopt);
    void ReportNoAds(bool ownsNoAds);
    bool Fail(const StoreProduct& product, PurchaseFailureReason reason);

    StoreSettings _settings;
    ConfirmHandler _confirm;
    DeliveryHandler _deliver;
    std::unordered_map<std::string, StoreProduct> _products;
    bool _isReady = false;
    bool _isPurchasing = false;
    bool _isDeliveringPending = false;
    bool _ownsNoAds = false;
};

} // namespace pitfold
