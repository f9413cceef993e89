#pragma once

#include "game/meta/offers/purchase/ShopItemPurchaseMediators.h"

namespace pitfold {

/// A bought slot of the chain of offers: the chain pays it.
class ChainOfferPurchaseMediator final : public IShopItemPurchaseMediator {
public:
    bool ProcessPurchase(const std::pair<std::string, int>& itemPair) override;
    const char* Name() const override { return "ChainOfferPurchaseMediator"; }
};

} // namespace pitfold
