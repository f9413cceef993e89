#pragma once

#include "core/async/Task.h"
#include "platform/store/StoreEvents.h"

namespace pitfold::StorePurchases {

/// The local store, whose sheet is the game's screen. Once, among the start-up's services.
void CreateStore();
/// Pays for one purchase that the store reports, once whatever the store says again: the goods and the order id go
/// into the saved player state together, and the task ends when they are on disk.
Task<> Deliver(StoreProduct product, std::string orderId);

} // namespace pitfold::StorePurchases
