#pragma once

#include <string>

/// What a purchase changes in the shop's pages, for code that does not hold them (`UIIAPShop`).
namespace pitfold::ShopEntries {

/// Removes the cards of that product from both faces of the shop; with no id, none.
void RemoveProduct(const std::string& productId);

} // namespace pitfold::ShopEntries
