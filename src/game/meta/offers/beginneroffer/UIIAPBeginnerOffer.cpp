/*
 * Shows the beginner pack's popup and the home badge that leads to it. Every way in goes through
 * OpenAsync, which refuses when there is no product or the popup is not closed, stamps the day in
 * the save, reports the showing and returns a task that ends with the popup. Close completes that
 * task with true, and the popup's destruction answers false for one still waiting. The badge shows
 * itself only for an active, enabled offer and a player of sufficient level, and checks the
 * connection before it opens the popup.
 */
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/beginneroffer/BeginnerOfferTunables.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(UIIAPBeginnerOffer);
REGISTER_TYPE(UIBeginnerOfferBadge);
REGISTER_HANDLER(UIBeginnerOfferBadge, OnClickButton);

Ref<UIIAPBeginnerOffer> UIIAPBeginnerOffer::InScene() {
    return UIManager::FeatureScreen<UIIAPBeginnerOffer>(SceneName);
}

void UIIAPBeginnerOffer::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_iapPackBundle", _iapPackBundle);
    fields("_purchaseButton", _purchaseButton);
}

void UIIAPBeginnerOffer::OnCreate() {
    // A successful purchase closes the popup by the usual path, so whoever awaits the opening is
    // released too.
    _iapPackBundle->PurchaseSucceeded.Subscribe(this, [this] { Close(); });
}

void UIIAPBeginnerOffer::Open() {
    OpenAsync();
}

Task<bool> UIIAPBeginnerOffer::OpenAsync() {
    _purchaseButton->OnClick.Subscribe(_whileOpen.Begin(), this, &UIIAPBeginnerOffer::OnPurchaseClicked);
    if (!_iapPackBundle->IsProductAvailable()) {
        Log::Warning("Trying to open UIIAPBeginnerOffer popup with no product assigned: {}",
                     _iapPackBundle->ProductId());
        return Task<bool>::Completed(false);
    }
    // A second call while the popup is up gets false at once; it neither moves the saved time nor
    // replaces the callback that the first caller depends on.
    if (_state != States::Closed) return Task<bool>::Completed(false);
    // Openings from the badge are stamped as well, so a tap on the badge also holds back the
    // automatic popup for the rest of that day.
    PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShown = DailyOffersServices::Clock()->UtcNow();
    PfdSaveGame::SetDirty<StoreState>();

    // Not tied to the popup: the home checks that wait on it go on when the scene ends under it.
    const CompletionSource<bool> closed;
    // The member and the callback below hold copies that complete the same task, so either the
    // close or the destruction can answer the caller.
    _shown = closed;
    UIPopup::Open();
    SendAnalyticEvent();
    _continuationCallback = [closed] { closed.SetResult(true); };
    return closed.GetTask();
}

void UIIAPBeginnerOffer::OnDestroy() {
    UIPopup::OnDestroy();
    if (_shown) _shown->SetResult(false);
}

void UIIAPBeginnerOffer::Close() {
    // Ended before the state test, so the button's subscription goes even when the popup is
    // already closed.
    _whileOpen.End();
    if (_state == States::Closed) return;
    UIPopup::Close();
    // The callback is taken out before it runs: it fires once for an opening, and code that it
    // resumes may open the popup again and set a new one without losing it.
    if (const Action callback = std::exchange(_continuationCallback, nullptr)) callback();
}

void UIIAPBeginnerOffer::OnPurchaseClicked() {
    AnalyticsEvents::RaiseCtaClicked();
}

void UIIAPBeginnerOffer::SendAnalyticEvent() {
    const std::optional<StoreProduct>& product = _iapPackBundle->Product();
    // Both reports below need the product's data, so without a product neither is sent.
    if (!product) return;
    AnalyticsEvents::RaiseProductPresented(*product);
    const int discount = _iapPackBundle->Discount();
    Analytics::CustomEvent(ANALYTICS_IAP_POP_UP_OPEN_EVENT_ID,
                           Json::Object({
                               {"levels_completed", PfdSaveGame::Get<PlayerState>().Level()},
                               {"product_id", product->Id},
                               {"currency", product->CurrencyCode},
                               {"price", product->Price},
                               {"is_discounted", discount > 0},
                               {"discount_size", discount},
                           }));
}

MetaFeatureBadgePosition UIBeginnerOfferBadge::Position() const {
    return DailyOffersServices::Tunables()->GetMetaFeatureBadgePosition(std::string("beginner_offer"));
}

void UIBeginnerOfferBadge::Init() {
    // Catches up with an offer that became active before this badge existed. The tunables are read
    // only when the offer is active.
    Show(DailyOffersServices::BeginnerOffer().IsOfferActive() &&
         BeginnerOfferTunables::Enabled(*DailyOffersServices::Tunables()));
}

void UIBeginnerOfferBadge::Show(bool show) {
    if (!show) return SetShouldBeVisible(false);
    // The answer comes through a callback, which may outlive the badge; hence the reference that
    // is tested before use. Hiding needs no level and is done at once above.
    LevelUnlock(BeginnerOfferTunables::IconLevelAppearance(*DailyOffersServices::Tunables()),
                [self = Ref<UIBeginnerOfferBadge>(this)](bool unlocked) {
                    if (self) self->SetShouldBeVisible(unlocked);
                });
}

void UIBeginnerOfferBadge::OnClickButton() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
    // The quick test also looks again, so that a connection that has just come back is seen at the next tap.
    if (const Ref<ConnectivityManager> connectivity = DailyOffersServices::ConnectivityComponent();
        connectivity && !connectivity->PseudoinstantConnectivityTest()) {
        if (const Ref<AlertMessage> alert = DailyOffersServices::Alerts())
            alert->ShowMessage(LocalizedStringsDatabase::OfferErrorNoConnection.Get());
        // The tap ends here even when there is no alert to show. Without a connectivity component
        // the test is skipped and the popup opens.
        return;
    }
    if (const Ref<UIIAPBeginnerOffer> offer = UIIAPBeginnerOffer::InScene()) offer->OpenAsync();
}

} // namespace pitfold
