/*
 * Runs the two popups that lead a player from the ads question to the no-ads pack. The first holds
 * two continuations and drops one as the other is chosen; a look at the offer passes its
 * continuation to the second popup, which runs it on closing. The pack popup reports its opening
 * to analytics, listens for the no-ads state while a caller waits, and closes itself on a
 * purchase.
 */
#include "game/meta/offers/noads/UIAdsChoicePopups.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "game/ads/NoAdsService.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/screens/UIManager.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(UIAdsChoicePopup);
REGISTER_TYPE(UINoAdsOfferPopup);
REGISTER_HANDLER(UIAdsChoicePopup, OnPlayWithAdsButtonClicked);
REGISTER_HANDLER(UIAdsChoicePopup, OnCheckOfferButtonClicked);

Ref<UIAdsChoicePopup> UIAdsChoicePopup::InScene() {
    return UIManager::FeatureScreen<UIAdsChoicePopup>(SceneName);
}

Ref<UINoAdsOfferPopup> UINoAdsOfferPopup::InScene() {
    return UIManager::FeatureScreen<UINoAdsOfferPopup>(SceneName);
}

void UIAdsChoicePopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
}

void UIAdsChoicePopup::Open(Action onPlayWithAdsChosen, Action onOfferChecked) {
    _onPlayWithAdsChosen = std::move(onPlayWithAdsChosen);
    _onOfferChecked = std::move(onOfferChecked);
    UIPopup::Open();
}

void UIAdsChoicePopup::OnPlayWithAdsButtonClicked() {
    // Both callbacks are cleared before Close, so a second click while the popup closes finds
    // nothing left to run.
    const Action chosen = std::exchange(_onPlayWithAdsChosen, nullptr);
    _onOfferChecked = nullptr;
    Close();
    if (chosen) chosen();
}

void UIAdsChoicePopup::OnCheckOfferButtonClicked() {
    Action chosen = std::exchange(_onOfferChecked, nullptr);
    _onPlayWithAdsChosen = nullptr;
    Close();
    // The continuation runs on each path: when the pack popup closes, at once if that popup is
    // already up, or here if the scene has none.
    if (const Ref<UINoAdsOfferPopup> offer = UINoAdsOfferPopup::InScene())
        offer->Open(std::move(chosen));
    else if (chosen)
        chosen();
}

void UINoAdsOfferPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_iapPackBundle", _iapPackBundle);
    fields("_purchaseButton", _purchaseButton);
}

void UINoAdsOfferPopup::Open(Action callback) {
    if (_state != States::Closed) {
        if (callback) callback();
        return;
    }
    SendAnalyticEvent();
    _continuationCallback = std::move(callback);
    UIPopup::Open();
    // Only this overload listens for the no-ads state; OnClosed ends the span.
    NoAdsService::NoAdsChanged.Subscribe(_noAdsHeard.Begin(), this, &UINoAdsOfferPopup::OnHasNoAdsChanged);
}

void UINoAdsOfferPopup::Open() {
    UIPopup::Open();
    SendAnalyticEvent();
}

Task<bool> UINoAdsOfferPopup::OpenAsync() {
    // The state is checked here because Open(Action) calls back at once on a popup that is not
    // closed, which would report true for a showing that never took place.
    if (_state != States::Closed || !_iapPackBundle->IsProductAvailable()) return Task<bool>::Completed(false);
    // Not tied to the popup: a home check that waits on it goes on when the scene ends under it.
    const CompletionSource<bool> closed;
    _shown = closed;
    Open([closed] { closed.SetResult(true); });
    return closed.GetTask();
}

void UINoAdsOfferPopup::OnDestroy() {
    UIPopup::OnDestroy();
    // Ends the task with false if the popup is destroyed while still shown, so that its waiter is
    // not left hanging.
    if (_shown) _shown->SetResult(false);
}

void UINoAdsOfferPopup::OnOpened() {
    UIPopup::OnOpened();
    _purchaseButton->OnClick.Subscribe(_whileOpen.Begin(), this, &UINoAdsOfferPopup::OnPurchaseClicked);
    if (_iapPackBundle && _iapPackBundle->Product()) AnalyticsEvents::RaiseProductPresented(*_iapPackBundle->Product());
}

void UINoAdsOfferPopup::OnClosed() {
    _whileOpen.End();
    UIPopup::OnClosed();
    _noAdsHeard.End();
    // Taken out before the call, so a callback that opens the popup again can store a new one
    // without losing it.
    if (const Action callback = std::exchange(_continuationCallback, nullptr)) callback();
}

void UINoAdsOfferPopup::OnHasNoAdsChanged(bool isPurchased) {
    // The state check leaves alone a popup that is already closing or closed.
    if (isPurchased && (_state == States::Opening || _state == States::Open)) Close();
}

void UINoAdsOfferPopup::OnPurchaseClicked() {
    AnalyticsEvents::RaiseCtaClicked();
}

void UINoAdsOfferPopup::SendAnalyticEvent() {
    const std::optional<StoreProduct> product = _iapPackBundle ? _iapPackBundle->Product() : std::nullopt;
    if (!product) return Log::Warning("[WARNING]Product cannot be null");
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

} // namespace pitfold
