/*
 * Asks the player to confirm a purchase and gives the answer as a bool. Confirm shares one view
 * model with the sheet and waits for it to close; the Buy handler marks that model, so the answer
 * can be read once the sheet is gone.
 */
#include "game/meta/offers/store/UIStorePurchaseSheet.h"

#include "core/Log.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/ui/screens/UIProxy.h"

namespace pitfold {

REGISTER_TYPE(UIStorePurchaseSheet);
REGISTER_HANDLER(UIStorePurchaseSheet, OnBuyClicked);
REGISTER_HANDLER(UIStorePurchaseSheet, OnCancelClicked);

void UIStorePurchaseSheet::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_productTitle", _productTitle);
    fields("_priceText", _priceText);
    fields("_buyText", _buyText);
}

Task<> UIStorePurchaseSheet::ActionBeforeOpen() {
    const StoreProduct& product = Require(ViewModel, "the sheet's product")->Product;
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    // With no catalogue, or no bundle of this id, the title falls back to the store's own.
    const std::optional<CatalogItemData> bundle = catalogue ? catalogue->TryGetBundleById(product.Id) : std::nullopt;
    _productTitle->SetPlainText(bundle ? bundle->Name : product.LocalizedTitle);
    _priceText->SetPlainText(product.LocalizedPriceString);
    _buyText->SetText(Strings::Format("store_sheet_buy", product.LocalizedPriceString));
    return {};
}

void UIStorePurchaseSheet::OnBuyClicked() {
    // A press while the sheet is closing is ignored, so Buy pressed just after Cancel cannot turn
    // a refusal into a purchase.
    if (IsClosing() || !ViewModel) return;
    ViewModel->Confirmed = true;
    Close();
}

void UIStorePurchaseSheet::OnCancelClicked() {
    if (IsClosing()) return;
    Close();
}

Task<bool> UIStorePurchaseSheet::Confirm(StoreProduct product) {
    auto model = std::make_shared<StorePurchaseSheetViewModel>();
    model->Product = std::move(product);
    try {
        if (!co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(Id, model)) co_return false;
    } catch (const std::exception& error) {
        // A sheet that throws counts as a refusal: nothing is bought that the player was not asked
        // about.
        Log::Warning("[Store] The purchase sheet could not be shown: {}", error.what());
        co_return false;
    }
    // True only through OnBuyClicked; closing in any other way leaves the default, false.
    co_return model->Confirmed;
}

} // namespace pitfold
