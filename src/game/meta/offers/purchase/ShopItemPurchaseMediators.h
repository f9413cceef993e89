#pragma once

#include <string>
#include <utility>

namespace pitfold {

/// Takes one entry of a bought bundle, or leaves it to the next. True means taken.
class IShopItemPurchaseMediator {
public:
    virtual ~IShopItemPurchaseMediator() = default;
    virtual bool ProcessPurchase(const std::pair<std::string, int>& itemPair) = 0;
    /// The label of the metric, its class name.
    virtual const char* Name() const = 0;
};

/// "Battlepass" and "Special Pack" go to the inventory, one at a time whatever the amount.
class InventoryPurchaseMediator final : public IShopItemPurchaseMediator {
public:
    bool ProcessPurchase(const std::pair<std::string, int>& itemPair) override;
    const char* Name() const override { return "InventoryPurchaseMediator"; }
};

/// Coins, lives, boosters and timed rewards.
class RewardPurchaseMediator final : public IShopItemPurchaseMediator {
public:
    bool ProcessPurchase(const std::pair<std::string, int>& itemPair) override;
    const char* Name() const override { return "RewardPurchaseMediator"; }
};

/// The item of the no-ads bundles: switches advertisements off for good.
class NoAdsPurchaseMediator final : public IShopItemPurchaseMediator {
public:
    bool ProcessPurchase(const std::pair<std::string, int>& itemPair) override;
    const char* Name() const override { return "NoAdsPurchaseMediator"; }
};

} // namespace pitfold
