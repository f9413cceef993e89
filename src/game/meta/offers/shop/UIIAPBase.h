#pragma once

#include "game/meta/offers/shop/IUIIAPEntry.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

struct CatalogItemData;

/// A card that buys its one product.
class UIIAPBase : public IUIIAPEntry {
public:
    void Describe(Fields& fields) override;

    const std::string& ProductId() const override { return _productId; }
    /// Looks the product up and redraws, once the store is ready.
    void SetProductId(const std::string& value) override;
    /// Looked up in the ready store when the card has none yet, as before its first showing: a popup that tells of
    /// its product as it opens asks before its card is enabled.
    const std::optional<StoreProduct>& Product();
    bool IsProductAvailable() const;
    void CacheProductAndRefreshUI();
    /// The bundle of the product id, or of the cached product's.
    std::optional<CatalogItemData> TryGetCatalogBundle() const;

    /// Bound to the card's buy button. A tap while the card's purchase runs is ignored.
    void OnPurchaseButtonClicked();
    bool IsPurchasing() const { return _isPurchasing; }

    /// Success comes before `PurchaseFinished`, and failure too.
    Event<> PurchaseSucceeded;
    Event<> PurchaseFailed;
    Event<bool> PurchaseFinished;
    Event<> PurchaseAnimationsFinished;

    /// Where on the screen the card lies, for the store's reports: the names of up to five ancestors and its own.
    std::string SourcePath() const;

protected:
    void OnEnable() override;
    virtual void OnTarvoStoreInitialized();
    virtual void RefreshUI() = 0;
    virtual void OnPurchaseFinished(bool success);
    virtual void OnPurchaseAnimationsFinished();
    void CacheProduct();

    std::string _productId;
    std::optional<StoreProduct> _product;

private:
    Task<> Purchase();

    bool _isPurchasing = false;
};

} // namespace pitfold
