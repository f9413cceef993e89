#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// A card of the shop: one store product, or one group of them.
class IUIIAPEntry : public Component {
public:
    static constexpr const char* PurchaseButtonAnalyticsPrefix = "Buy_IAP_";

    virtual const std::string& ProductId() const = 0;
    virtual void SetProductId(const std::string& value) = 0;
    std::string PurchaseButtonAnalyticsId() const { return GetPurchaseButtonAnalyticsId(ProductId()); }
    static std::string GetPurchaseButtonAnalyticsId(const std::string& productId) {
        return PurchaseButtonAnalyticsPrefix + productId;
    }

    /// The player's level from which the shop shows it; the shop's alone.
    std::optional<int> LevelUnlock;

    /// Any card, anywhere: so that the shop follows cards that it holds no reference to.
    static inline Event<Ref<IUIIAPEntry>> Clicked;
    static inline Event<Ref<IUIIAPEntry>> PurchaseSuccess;
    void TriggerClicked() { Clicked.Raise(Ref<IUIIAPEntry>(this)); }
    void TriggerPurchaseSuccess() { PurchaseSuccess.Raise(Ref<IUIIAPEntry>(this)); }
};

/// A card that shows a discount, in percent.
class IUIIAPEntryWithDiscount {
public:
    virtual ~IUIIAPEntryWithDiscount() = default;
    virtual int Discount() const = 0;
    virtual void SetDiscount(int value) = 0;
};

/// The one card of the two no-ads packs: what it shows is all in its template.
class UIIAPsNoAdsRegularAndSpecial final : public IUIIAPEntry {
public:
    void Describe(Fields& fields) override;
    const std::string& ProductId() const override { return _productId; }
    void SetProductId(const std::string& value) override { _productId = value; }

private:
    std::string _productId;
};

} // namespace pitfold
