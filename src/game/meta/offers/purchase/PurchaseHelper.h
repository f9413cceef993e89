#pragma once

#include <string>

namespace pitfold {

/// Writes down a bought product in the store and segmentation states.
namespace PurchaseHelper {

void TrackPurchase(const std::string& productId, float price);

} // namespace PurchaseHelper
} // namespace pitfold
