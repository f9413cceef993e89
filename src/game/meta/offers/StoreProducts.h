#pragma once

#include <string>

namespace pitfold::StoreProducts {

/// What every store product id begins with, from the store's settings.
const std::string& Prefix();
/// "pack_2" for the store's id of the large pack.
std::string Id(std::string_view suffix);
/// The id without the prefix; an id without it comes back whole.
std::string Suffix(const std::string& productId);

} // namespace pitfold::StoreProducts
