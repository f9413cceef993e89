/*
 * Holds the layout of one kind of shop, taken from the catalogue service at construction and
 * renewed through its ContentUpdated event. The window and the popup have an instance each on the
 * same service, and each ignores updates of the other kind.
 */
#include "game/meta/offers/ShopViewModel.h"
#include "game/meta/offers/ShopServices.h"

namespace pitfold {

ShopViewModel& ShopViewModel::WindowViewModelInstance() {
    static ShopViewModel instance(ShopCatalogKind::Window, ShopServices::ShopCatalogue());
    return instance;
}

ShopViewModel& ShopViewModel::PopupViewModelInstance() {
    static ShopViewModel instance(ShopCatalogKind::Popup, ShopServices::ShopCatalogue());
    return instance;
}

ShopViewModel::ShopViewModel(ShopCatalogKind kind, IShopCatalogService& service)
    : Model(kind == ShopCatalogKind::Window ? service.GetWindowShopCatalog() : service.GetPopupShopCatalog()),
      _shopCatalogKind(kind),
      _shopCatalogService(service) {
    _shopCatalogService.ContentUpdated.Subscribe(&_listening, this, &ShopViewModel::OnShopCatalogUpdated);
}

ShopViewModel::~ShopViewModel() = default;

void ShopViewModel::OnShopCatalogUpdated(ShopCatalogKind kind, const std::shared_ptr<const ShopCatalog>& updatedModel) {
    // A value that could not be read announces the same layout again, which is no change.
    if (kind != _shopCatalogKind || updatedModel == Model) return;
    // Set before the event is raised, so a listener that reads Model sees the same products it was
    // sent.
    Model = updatedModel;
    ProductsUpdated.Raise(updatedModel->Products);
}

} // namespace pitfold
