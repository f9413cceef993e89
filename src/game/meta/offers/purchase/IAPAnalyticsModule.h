#pragma once

#include "core/data/OrderedMap.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

/// Reports each purchase attempt and its end, and the attribution events of chosen products and of a third purchase.
class IAPAnalyticsModule {
public:
    static constexpr const char* ANALYTICS_PURCHASE_INITIATED_EVENT_ID = "iap_purchase_initiated";
    static constexpr const char* ANALYTICS_PURCHASE_FINISHED_EVENT_ID = "iap_purchase_finished";
    static constexpr const char* NO_ERROR = "no_error";

    /// Once a run; later calls do nothing.
    static void Initialize();
    static void SendAttributionEvents(const StoreProduct& product);

    /// The third purchase's token of the running platform; empty where there is none.
    static std::string GetPurchaseEventToken();
    /// By product id; empty off the phones.
    static OrderedMap<std::string, std::string> GetSkuTokens();

private:
    static void OnPurchaseStarted(const StoreProduct& product);
    static void OnPurchaseSucceeded(const StoreProduct& product);
    static void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason);
    static void SendFinished(const StoreProduct& product, bool success, std::optional<PurchaseFailureReason> reason);
};

} // namespace pitfold
