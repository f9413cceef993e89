#pragma once

#include <string>

namespace pitfold {

/// Writes down a bought product in the store and segmentation states.
namespace PurchaseHelper {

void TrackPurchase(const std::string& productId, float price);
/// A pack that the catalogue sells only once, and that this player has bought: no shop or banner offers it again.
bool IsBoughtOutByPlayer(const std::string& productId);

} // namespace PurchaseHelper
} // namespace pitfold
