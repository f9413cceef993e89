/*
 * Ties a shop card to one store product and carries its purchase from the tap to the closing
 * events. The card holds an id and a cached product; the cache is filled when the store is ready,
 * when the id changes, or on demand, and each refresh redraws the card through the subclass's
 * RefreshUI. A purchase waits for the store, then either reports failure at once or hands its two
 * closing steps to the shop's success display as callbacks.
 */
#include "game/meta/offers/shop/UIIAPBase.h"

#include "engine/scene/Handlers.h"
#include "game/config/ISoundManager.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/shop/UIIAPShop.h"
#include "game/util/VibrationsManager.h"
#include "platform/store/IStore.h"

namespace pitfold {

REGISTER_HANDLER(UIIAPBase, OnPurchaseButtonClicked);

namespace {

// Limits the path's length in reports: the card's own name is not counted in it.
constexpr int SourceAncestors = 5;
constexpr const char* Tag = "[UI IAP Offering] ";

} // namespace

void UIIAPBase::Describe(Fields& fields) {
    IUIIAPEntry::Describe(fields);
    fields("productId", _productId);
}

void UIIAPBase::SetProductId(const std::string& value) {
    // Setting the same id again does not redraw; CacheProductAndRefreshUI does that.
    if (value == _productId) return;
    _productId = value;
    // With the store not ready, only the id is kept, and the card is filled when
    // OnTarvoStoreInitialized runs.
    if (const std::shared_ptr<IStore>& store = ShopServices::Store(); store && store->IsReady())
        CacheProductAndRefreshUI();
}

void UIIAPBase::OnEnable() {
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    if (!store) return;
    // A card made by code gets its product just after it is enabled.
    if (store->IsReady() && !_productId.empty()) OnTarvoStoreInitialized();
    // Needed also when the store was not ready above: this is what fills such a card later.
    store->Ready.Subscribe(WhileEnabled(), this, &UIIAPBase::OnTarvoStoreInitialized);
}

void UIIAPBase::OnTarvoStoreInitialized() {
    CacheProductAndRefreshUI();
}

void UIIAPBase::CacheProductAndRefreshUI() {
    CacheProduct();
    RefreshUI();
}

void UIIAPBase::CacheProduct() {
    if (_productId.empty()) {
        Log::Warning("{}{}: Product ID is null.", Tag, NodeName());
        _product.reset();
        return;
    }
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    if (std::optional<StoreProduct> found = store ? store->GetProduct(_productId) : std::nullopt)
        _product = std::move(found);
    else
        Log::Error("{}{}: Could not find product with ID \"{}\" in Tarvo Store.", Tag, NodeName(), _productId);
}

const std::optional<StoreProduct>& UIIAPBase::Product() {
    // Unlike CacheProduct, this logs nothing on a miss, and it asks the store again on the next
    // call as long as the card has no product.
    if (!_product && !_productId.empty())
        if (const std::shared_ptr<IStore>& store = ShopServices::Store(); store && store->IsReady())
            _product = store->GetProduct(_productId);
    return _product;
}

bool UIIAPBase::IsProductAvailable() const {
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    // Asks the store afresh and ignores the cached product.
    return store && store->GetProduct(_productId);
}

std::optional<CatalogItemData> UIIAPBase::TryGetCatalogBundle() const {
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    if (!catalogue) return std::nullopt;
    // The card's own id goes first; the cached product's id is the second chance, for when the two
    // differ.
    if (std::optional<CatalogItemData> bundle = catalogue->TryGetBundleById(_productId)) return bundle;
    return _product ? catalogue->TryGetBundleById(_product->Id) : std::nullopt;
}

void UIIAPBase::OnPurchaseButtonClicked() {
    // The store's sheet is up, or the grant is being written: a second tap must not buy again.
    if (_isPurchasing) return;
    Purchase();
}

Task<> UIIAPBase::Purchase() {
    // The product may still be missing if the store became ready late or an earlier lookup failed,
    // so it is tried once more before giving up.
    if (!_product) CacheProduct();
    if (!_product) {
        Log::Warning("{}{}: Can not purchase product \"{}\" because it is null.", Tag, NodeName(), _productId);
        co_return;
    }
    Log::Info("{}{}: Purchasing product \"{}\".", Tag, NodeName(), _product->Id);
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_IAP_OpenCloseMenu);
    TriggerClicked();

    _isPurchasing = true;
    const bool bought = co_await ShopServices::Store()->Buy(_product->Id, SourcePath());
    // Cleared before any event is raised, so listeners already see IsPurchasing() as false and may
    // let the player buy again.
    _isPurchasing = false;
    if (!bought) {
        OnPurchaseFinished(false);
        OnPurchaseAnimationsFinished();
        co_return;
    }
    // On success the events are not raised here but when the shop calls back. Each callback checks
    // its reference first, so a card that is gone by then is passed over.
    UIIAPShop::ShowPurchaseSuccess(
        _product->Id, [self = Ref<UIIAPBase>(this)] { if (self) self->OnPurchaseFinished(true); },
        [self = Ref<UIIAPBase>(this)] { if (self) self->OnPurchaseAnimationsFinished(); });
}

// Overrides must call this one, or neither the card's own listeners nor those of the static
// PurchaseSuccess hear of the result.
void UIIAPBase::OnPurchaseFinished(bool success) {
    Log::Info("{}Purchase of product \"{}\" finished {}.", Tag, _productId, success ? "successfully" : "unsuccessfully");
    if (success) {
        PurchaseSucceeded.Raise();
        TriggerPurchaseSuccess();
    } else {
        PurchaseFailed.Raise();
    }
    PurchaseFinished.Raise(success);
    if (!success) PurchaseAnimationsFinished.Raise();
}

void UIIAPBase::OnPurchaseAnimationsFinished() {
    Log::Info("{}Purchase animations of product \"{}\" finished.", Tag, _productId);
    PurchaseAnimationsFinished.Raise();
}

std::string UIIAPBase::SourcePath() const {
    std::string path = NodeName();
    try {
        Ref<Node> ancestor = GetNode()->Parent();
        // Each pass puts the parent's name in front: "Pack" under "Grid" under "Shop" gives
        // "Shop/Grid/Pack". With seven ancestors the two topmost are left out.
        for (int step = 0; step < SourceAncestors && ancestor; ++step, ancestor = ancestor->Parent())
            path = ancestor->Name() + "/" + path;
    } catch (const std::exception& error) {
        Log::Warning("{}{}: Error generating source path: {}", Tag, NodeName(), error.what());
    }
    // After an error this is the part built so far, at least the card's own name.
    return path;
}

} // namespace pitfold
