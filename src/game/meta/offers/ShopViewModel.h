#pragma once

#include "game/meta/offers/ShopCatalogService.h"

namespace pitfold {

/// Hands one shop layout to the shop screen, and tells it when the remote layout changed.
class ShopViewModel {
public:
    static ShopViewModel& WindowViewModelInstance();
    static ShopViewModel& PopupViewModelInstance();

    ShopViewModel(ShopCatalogKind kind, IShopCatalogService& service);
    ~ShopViewModel();
    ShopViewModel(const ShopViewModel&) = delete;

    const std::vector<std::string>& Products() const { return Model->Products; }
    /// The layout is not the one that the screen last built.
    bool HasContentChanged() const { return _lastShownCatalog != Model; }
    void UpdateLastDisplayedProducts() { _lastShownCatalog = Model; }

    std::shared_ptr<const ShopCatalog> Model;
    Event<std::vector<std::string>> ProductsUpdated;

private:
    void OnShopCatalogUpdated(ShopCatalogKind kind, const std::shared_ptr<const ShopCatalog>& updatedModel);

    ShopCatalogKind _shopCatalogKind;
    IShopCatalogService& _shopCatalogService;
    std::shared_ptr<const ShopCatalog> _lastShownCatalog;
    /// Hears the catalogue until the view model goes.
    Object _listening;
};

} // namespace pitfold
