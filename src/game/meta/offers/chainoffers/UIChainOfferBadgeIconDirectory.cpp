/*
 * Finds the badge icon for a layout by walking a configured list from the front, so the order of
 * entries matters when a layout is listed twice.
 */
#include "game/meta/offers/chainoffers/UIChainOfferBadgeIconDirectory.h"

namespace pitfold {

REGISTER_TYPE(UIChainOfferBadgeIconDirectory);

void ChainOfferIconByLayout::Describe(Fields& fields) {
    fields("layoutType", layoutType, Mark::ByName);
    fields("icon", icon);
}

void UIChainOfferBadgeIconDirectory::Describe(Fields& fields) {
    fields("iconConfig", iconConfig);
}

std::optional<Prefab<>> UIChainOfferBadgeIconDirectory::GetIconByLayout(ChainOfferLayoutType layoutType) const {
    for (const ChainOfferIconByLayout& entry : iconConfig)
        if (entry.layoutType == layoutType) return entry.icon;
    return std::nullopt;
}

} // namespace pitfold
