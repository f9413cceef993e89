/*
 * Keeps one finder for the whole program, which FindWith replaces and Of calls; being a
 * function-local static, it is constructed on first use.
 */
#include "game/levelcontent/items/ItemEffects.h"

namespace pitfold::ItemEffects {
namespace {

Finder& Current() {
    static Finder finder;
    return finder;
}

} // namespace

void FindWith(Finder finder) {
    Current() = std::move(finder);
}

std::vector<std::vector<std::shared_ptr<Service>>> Of(const Node& item) {
    return Current() ? Current()(item) : std::vector<std::vector<std::shared_ptr<Service>>>();
}

} // namespace pitfold::ItemEffects
