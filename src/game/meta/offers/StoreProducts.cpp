/*
 * Turns short product suffixes into full store ids and back, with a prefix read from the settings
 * at first use and kept for the run.
 */
#include "game/meta/offers/StoreProducts.h"

#include "platform/store/LocalStore.h"

namespace pitfold::StoreProducts {

const std::string& Prefix() {
    static const std::string prefix = StoreSettings::Load().ProductPrefix;
    return prefix;
}

std::string Id(std::string_view suffix) {
    return Prefix() + std::string(suffix);
}

std::string Suffix(const std::string& productId) {
    return productId.starts_with(Prefix()) ? productId.substr(Prefix().size()) : productId;
}

} // namespace pitfold::StoreProducts
