/*
 * Decides when the loss screens show the offer banner, and keeps a record of what was presented,
 * tapped and bought there. The end-of-level screens drive it through RefreshBanner, which hides
 * the banner, shows it again or fills it anew through Initialize. The banner then reports its
 * placement back through PlacementConfigured, which adds the entries that later clicks and
 * purchases are matched against. Two flags carry the state between refreshes: one for a finished
 * purchase, one for a banner already filled. The entries stay for the component's whole life and
 * leave it through DataToDictionary.
 */
#include "game/meta/offers/placement/UIIAPOffer.h"

#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/placement/BannerConfigOfferSelector.h"
#include "game/meta/offers/placement/IAPPlacementBannerTunables.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/end/LossWarnings.h"
#include "game/ui/level/end/UILevelComplete.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/buttons/AnalyticsButton.h"
#include "platform/store/IStore.h"

namespace pitfold {

REGISTER_TYPE(UIIAPOffer);

Json IAPPlacementAnalyticData::ToDictionary() const {
    return Json::Object({
        {"eol_banner_version", eol_banner_version},
        {"eol_banner_presented_product", eol_banner_presented_product},
        {"eol_banner_click", eol_banner_click},
        {"eol_banner_product_click", eol_banner_product_click},
        {"eol_banner_transaction_completed", eol_banner_transaction_completed},
    });
}

void UIIAPOffer::Describe(Fields& fields) {
    fields("uiIAPPlacementBanner", _uiIAPPlacementBanner);
    fields("registry", _registry);
}

void UIIAPOffer::OnEnable() {
    IAPOffer::OnPurchase.Subscribe(WhileEnabled(), this, &UIIAPOffer::OnPurchase);
    IAPOffer::OnClickOffer.Subscribe(WhileEnabled(), this, &UIIAPOffer::OnClickOffer);
    // Must be in place before Initialize runs, because Bind raises this event itself and a
    // placement bound earlier would leave no entries.
    _uiIAPPlacementBanner->PlacementConfigured.Subscribe(WhileEnabled(), this, &UIIAPOffer::OnPlacementConfigured);
}

void UIIAPOffer::Initialize() {
    if (!IAPPlacementBannerTunables::Enabled(*ShopServices::Tunables())) return Deactivate();
    Activate();
    auto registry = _registry.Shared();
    auto selector = std::make_shared<BannerConfigOfferSelector>(
        IAPPlacementBannerTunables::LoseScreenConfig(*ShopServices::Tunables()), registry);
    auto placement = std::make_shared<IAPPlacement>(selector, registry);
    // Bind reads the placement's offers at once, so the placement has to be begun before it is
    // handed over.
    placement->Begin();
    _uiIAPPlacementBanner->Bind(placement);
}

void UIIAPOffer::Activate() {
    _uiIAPPlacementBanner->Activate();
}

void UIIAPOffer::Deactivate() {
    _uiIAPPlacementBanner->Deactivate();
}

void UIIAPOffer::RefreshBanner(const Ref<UIEndOfLevelScreenBase>& screen) {
    // The dead-loss warning marks a new loss. It clears the purchase flag and forces a refill,
    // while other screens reuse what is there.
    const bool force = bool(screen.As<UIDeadLossWarningPopUp>());
    if (force) _offerPurchased = false;
    // After a purchase the banner stays hidden on the later warnings, until the next dead-loss
    // warning resets the flag.
    if (!force && _offerPurchased) return Deactivate();
    const std::shared_ptr<IStore>& store = ShopServices::Store();
    const bool storeReady = store && store->IsReady();
    if (!screen || screen.As<UILevelComplete>() || screen.As<UIGameOver>() || !storeReady) {
        Deactivate();
        // Clearing the flag makes the next suitable screen fill the banner again instead of merely
        // showing the old content.
        _bannerInitialized = false;
        return;
    }
    // Showing without a refill keeps the same offer through one loss and raises no second
    // PlacementConfigured.
    if (!force && _bannerInitialized) return Activate();
    Initialize();
    // Below its level, or with nothing to offer, the banner has no offer, and its button no product.
    if (const std::shared_ptr<IAPOffer>& offer = _uiIAPPlacementBanner->CurrentOffer())
        if (const Ref<AnalyticsButton> button =
                _uiIAPPlacementBanner->GetInChildren<AnalyticsButton>(Search::IncludeInactive))
            button->AnalyticsId = "Buy_IAP_" + offer->productId;
    _bannerInitialized = true;
}

void UIIAPOffer::OnPlacementConfigured(const std::shared_ptr<IAPPlacement>& placement) {
    for (const std::shared_ptr<IAPOffer>& offer : placement->Offers) {
        // Product and version together identify an entry, so refilling with the same offer adds
        // nothing, while version 3 of a product already recorded at version 2 gets its own entry.
        const bool known = std::ranges::any_of(_data, [&](const IAPPlacementAnalyticData& entry) {
            return entry.eol_banner_presented_product == offer->productId && entry.eol_banner_version == offer->version;
        });
        if (!known) _data.push_back({offer->version, offer->productId});
    }
}

void UIIAPOffer::OnClickOffer(const std::string& offerId) {
    const auto entry = std::ranges::find(_data, offerId, &IAPPlacementAnalyticData::eol_banner_presented_product);
    // Products that this banner has not presented have no entry, and a click on them is ignored.
    if (entry == _data.end()) return;
    entry->eol_banner_product_click = offerId;
    entry->eol_banner_click = 1;
}

void UIIAPOffer::OnPurchase(bool isSuccess, const std::string& productId) {
    if (!isSuccess) return;
    // The flag and the hiding come before the catalogue lookup, so a bundle that cannot be found
    // still leaves the banner hidden.
    _offerPurchased = true;
    Deactivate();
    const auto entry = std::ranges::find(_data, productId, &IAPPlacementAnalyticData::eol_banner_presented_product);
    if (entry != _data.end()) entry->eol_banner_transaction_completed = 1;
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    const std::optional<CatalogItemData> bundle = catalogue ? catalogue->TryGetBundleById(productId) : std::nullopt;
    if (!bundle) return Log::Warning("Bundle {} not found in Playfab catalog", productId);
    // The time that was bought lets the player go on: the loss ends here.
    if (bundle->Content.contains("ExtraTime") && ShopServices::HasScreens() && ShopServices::Screens()->EndOfLevel)
        ShopServices::Screens()->EndOfLevel->EndWithPurchasedTime();
}

Json UIIAPOffer::DataToDictionary() const {
    Json entries = Json::Array();
    // With the banner switched off the report is an empty array, even if entries were recorded
    // earlier.
    if (!IAPPlacementBannerTunables::Enabled(*ShopServices::Tunables())) return entries;
    for (const IAPPlacementAnalyticData& entry : _data) entries.Add(entry.ToDictionary());
    return entries;
}

} // namespace pitfold
