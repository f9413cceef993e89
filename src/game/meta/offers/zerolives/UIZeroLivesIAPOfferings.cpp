/*
 * Shows one purchasable offer, named by the remote configuration, each time the component is
 * enabled, and moves the player on once it is bought. The card reports in two steps:
 * OnPurchaseFinished() records the outcome and closes the popups, then
 * OnPurchaseAnimationsFinished() uses what was recorded to choose the next screen. If the
 * configuration or the catalogue has no usable product, the container stays empty.
 */
#include "game/meta/offers/zerolives/UIZeroLivesIAPOfferings.h"

#include "game/config/tunables/DVR.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UIZeroLivesIAPOfferings);

void IapOffering::Describe(Fields& fields) {
    fields("available_iap_playfab_id", available_iap_playfab_id);
    fields("discount", discount);
}

void UIZeroLivesIAPOfferings::Describe(Fields& fields) {
    fields("_offeringsContainer", _offeringsContainer);
    fields("_giftOfferingTemplate", _giftOfferingTemplate);
}

void UIZeroLivesIAPOfferings::OnEnable() {
    // Cleared so that a start screen noted in an earlier showing does not decide where this one
    // leads.
    _displayStartGameScreen = false;
    PopulateUI();
}

void UIZeroLivesIAPOfferings::PopulateUI() {
    // A purchase of the last showing goes on without its card.
    _offeringsContainer->DestroyChildren();
    const std::optional<IapOffering> offering = TryToGetZeroLivesOfferFromConfig();
    if (!offering) return Log::Warning("Zero Lives IAP offering not found in DVR.");
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    if (!catalogue || !catalogue->HasBundleId(offering->available_iap_playfab_id))
        return Log::Warning("Could not find Zero Lives IAP \"{}\": its catalogue bundle is missing from the cache.",
                            offering->available_iap_playfab_id);
    InstantiateOfferingAndSetData(*offering);
}

std::optional<IapOffering> UIZeroLivesIAPOfferings::TryToGetZeroLivesOfferFromConfig() {
    const std::string& text = DVR::ZeroLivesOffering().Value();
    std::optional<IapOffering> offering;
    try {
        const Json json = Json::Parse(text, "ZERO_LIVES_OFFERING");
        // A JSON null means that there is no offer and is not logged as an error here, unlike a
        // text that fails to parse or an empty product id.
        if (json.IsNull()) return std::nullopt;
        offering = FromJson<IapOffering>(json);
    } catch (const std::exception&) {
        Log::Error("Error deserializing IapOffering from Cohortex: ZeroLivesOffering");
        return std::nullopt;
    }
    if (offering->available_iap_playfab_id.empty()) {
        Log::Error("The zero-lives offering names no product.");
        return std::nullopt;
    }
    return offering;
}

void UIZeroLivesIAPOfferings::InstantiateOfferingAndSetData(const IapOffering& offering) {
    const Ref<UIIAPBase> entry = _giftOfferingTemplate.Instantiate(_offeringsContainer);
    entry->SetProductId(offering.available_iap_playfab_id);
    entry->PurchaseFinished.Subscribe(this, &UIZeroLivesIAPOfferings::OnPurchaseFinished);
    entry->PurchaseAnimationsFinished.Subscribe(this, &UIZeroLivesIAPOfferings::OnPurchaseAnimationsFinished);
    // Only a UIIAPPack can show a discount; a template of another kind is still sold, without it.
    if (const Ref<UIIAPPack> pack = entry.As<UIIAPPack>()) pack->SetDiscount(offering.discount);
}

void UIZeroLivesIAPOfferings::OnPurchaseFinished(bool success) {
    _wasPurchaseSuccessful = success;
    // A pack that leaves the player at zero lives closes nothing, so the popup stays for another
    // try.
    if (!success || PfdSaveGame::Get<PlayerState>().Lives() <= 0) return;
    const Ref<UIManager> ui = ShopServices::Screens();
    // Must be read before the Close() below, after which the screen would no longer count as
    // active.
    _displayStartGameScreen = ui->StartGame->IsActive();
    ui->StartGame->Close();
    ui->NoMoreLivesPopup->Close();
}

void UIZeroLivesIAPOfferings::OnPurchaseAnimationsFinished() {
    if (!_wasPurchaseSuccessful) return;
    const Ref<UIManager> ui = ShopServices::Screens();
    // A player who came from the start-game screen gets it back; otherwise the level restarts,
    // provided there is a life to play with.
    if (_displayStartGameScreen)
        ui->Home->OpenStartGamePopup();
    else if (PfdSaveGame::Get<PlayerState>().Lives() > 0)
        ui->NoMoreLivesPopup->RestartGame();
}

} // namespace pitfold
