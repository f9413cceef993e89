#pragma once

#include "game/meta/offers/purchase/ShopItemPurchaseMediators.h"

namespace pitfold {

/// The item "SeasonPass" of the premium pass's bundle: opens the premium path of this season.
class SeasonPassPurchaseMediator final : public IShopItemPurchaseMediator {
public:
    static constexpr const char* ItemId = "SeasonPass";

    bool ProcessPurchase(const std::pair<std::string, int>& itemPair) override;
    const char* Name() const override { return "SeasonPassPurchaseMediator"; }
};

} // namespace pitfold
