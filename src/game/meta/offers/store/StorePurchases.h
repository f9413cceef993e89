#pragma once

#include <optional>

#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "platform/store/StoreEvents.h"

namespace pitfold::StorePurchases {

/// The local store, whose sheet is the game's screen. Once, among the start-up's services.
void CreateStore();
/// Pays for one purchase that the store reports, once whatever the store says again: the goods and the order id go
/// into the saved player state together, and the task ends when they are on disk. `boughtAt` is the store's time of an
/// order left from before, which the weekly offer's window goes by.
Task<> Deliver(StoreProduct product, std::string orderId, std::optional<DateTime> boughtAt = std::nullopt);
/// Pays again, once, each purchase that this device paid and never sent, and whose order the player state lacks:
/// progress sent by another device and taken in place of this device's has none of its goods. The store has been told
/// of it already, and hears nothing more. Run at each start of the game scene, before the player plays on.
Task<> PayWhatTheProgressLacks();

/// While one lives, a failed purchase of its product is told to the player by its holder alone, and the store's own
/// popup stays away: one failure, one screen.
class FailureToldByCaller {
public:
    explicit FailureToldByCaller(std::string productId);
    ~FailureToldByCaller();
    FailureToldByCaller(const FailureToldByCaller&) = delete;
    FailureToldByCaller& operator=(const FailureToldByCaller&) = delete;

private:
    std::string _productId;
};

} // namespace pitfold::StorePurchases
