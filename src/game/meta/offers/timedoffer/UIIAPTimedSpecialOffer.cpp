/*
 * Runs the weekly offer's popup and the home badge that leads to it; both read the week's theme
 * and the time left from the one manager behind Manager(). A tap on the badge passes the
 * connectivity and availability checks and ends in OpenAsync(), which loads the product into the
 * pack, applies the theme, starts the clock and hands back a task. Close() completes that task
 * with true, OnDestroy() with false. What belongs to a single showing is registered under
 * _whileOpen, so Close() must run before the next opening.
 */
#include "game/meta/offers/timedoffer/UIIAPTimedSpecialOffer.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(UIIAPTimedSpecialOffer);
REGISTER_TYPE(UIIAPTimedSpecialOfferButton);
REGISTER_HANDLER(UIIAPTimedSpecialOfferButton, OnButtonClick);

Ref<UIIAPTimedSpecialOffer> UIIAPTimedSpecialOffer::InScene() {
    return UIManager::FeatureScreen<UIIAPTimedSpecialOffer>(SceneName);
}

namespace {

IAPTimedSpecialOfferManager& Manager() {
    return DailyOffersServices::TimedOffer();
}

// Shows nothing when there is no alert widget, so the callers need no check of their own.
void Toast(const char* key) {
    if (const Ref<AlertMessage> alert = DailyOffersServices::Alerts()) alert->ShowMessage(Strings::Get(key));
}

} // namespace

void UIIAPTimedSpecialOffer::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_timeLeftLabel", _timeLeftLabel);
    fields("_offerWeeklyBackground", _offerWeeklyBackground);
    fields("_offerTitle", _offerTitle);
    fields("_weeklyThemeSprites", _weeklyThemeSprites);
    fields("_weeklyThemeNames", _weeklyThemeNames);
    fields("_iapPackBundle", _iapPackBundle);
    fields("_purchaseButton", _purchaseButton);
}

void UIIAPTimedSpecialOffer::OnCreate() {
    // Subscribed once for the popup's life, not per opening: a purchase result that comes in after
    // Close() still reaches the manager.
    _iapPackBundle->PurchaseSucceeded.Subscribe(this, &UIIAPTimedSpecialOffer::OnPurchaseSucceded);
    _iapPackBundle->PurchaseFailed.Subscribe(this, &UIIAPTimedSpecialOffer::OnPurchaseFailed);
}

void UIIAPTimedSpecialOffer::Open() {
    OpenAsync();
}

// More than a question: it loads this week's product and discount into the pack, because
// IsProductAvailable() is asked about the product set just before. With no current SKU the pack
// keeps what it had. _iapPackBundle must be set, which OpenAsync() checks first.
bool UIIAPTimedSpecialOffer::CanBeShowed() {
    const std::string id = Manager().GetCurrentOfferSKU();
    if (id.empty()) return false;
    _iapPackBundle->SetProductId(id);
    _iapPackBundle->SetDiscount(Manager().CurrentTSODiscount());
    return _iapPackBundle->IsProductAvailable();
}

Task<bool> UIIAPTimedSpecialOffer::OpenAsync() {
    // Opening twice must be refused: a second pass would replace _continuationCallback, and
    // whoever waits on the first task would not be told of the close.
    if (_state != States::Closed || !DailyOffersServices::HasBackend() || !_iapPackBundle) {
        Log::Error("Trying to open UIIAPTimedSpecialOffer while in invalid state: state-{}, iapPackBundle-{}, "
                   "PlayfabManager-{}",
                   int(_state), bool(_iapPackBundle), DailyOffersServices::HasBackend());
        return Task<bool>::Completed(false);
    }
    if (!CanBeShowed()) {
        Log::Error("Trying to open UIIAPTimedSpecialOffer popup with no product available.");
        return Task<bool>::Completed(false);
    }
    ApplyingWeeklyTheme();
    // Everything registered with this owner ends in Close(). Without it, each reopening would add
    // another click handler and another clock callback.
    const Owner open = _whileOpen.Begin();
    _purchaseButton->OnClick.Subscribe(open, this, &UIIAPTimedSpecialOffer::OnPurchaseClicked);
    // Set on every successful opening, also one that came from the badge, since Open() takes this
    // path too.
    PfdSaveGame::Get<StoreState>().TimedSpecialOffer.DailyPopUpAutoOpenedTime = DailyOffersServices::Clock()->UtcNow();
    PfdSaveGame::SetDirty<StoreState>();

    // Not tied to the popup: the home checks that wait on it go on when the scene ends under it.
    const CompletionSource<bool> closed;
    _shown = closed;
    // The callback holds its own copy of the completion source, so it does not depend on _shown.
    _continuationCallback = [closed] { closed.SetResult(true); };
    DailyOffersServices::Backend()->RegisterTimerCallback(open, [this](DateTime now) { UpdateTimerLabel(now); });
    UIPopup::Open();
    // UpdateTimerLabel() hides the button when the time runs out, so an earlier showing may have
    // left it off.
    _purchaseButton->SetActive(true);
    SendAnalyticEvent();
    return closed.GetTask();
}

void UIIAPTimedSpecialOffer::ApplyingWeeklyTheme() {
    // The manager counts themes from 1, the lists from 0. Each list is clamped by its own size:
    // with four sprites, theme 6 becomes 5 and then 3, and theme 0 becomes -1 and then 0. The
    // empty checks must stay, as std::clamp needs an upper bound that is not below the lower one.
    const int theme = Manager().WeekThemeValue() - 1;
    if (!_weeklyThemeSprites.empty())
        _offerWeeklyBackground->SetSprite(_weeklyThemeSprites[size_t(std::clamp(theme, 0, int(_weeklyThemeSprites.size()) - 1))]);
    if (!_weeklyThemeNames.empty())
        _offerTitle->SetText(Strings::Resolve(_weeklyThemeNames[size_t(std::clamp(theme, 0, int(_weeklyThemeNames.size()) - 1))]));
}

void UIIAPTimedSpecialOffer::UpdateTimerLabel(DateTime now) {
    const TimeSpan left = Manager().TimeLeft(now);
    // When the event is over or less than a second is left, the popup stays open but can no longer
    // sell: the button goes and the label is blanked.
    if (Manager().IsEventAvailable() && left.TotalSeconds() >= 1) return _timeLeftLabel->SetText(MetaEventUtils::Format(left));
    _purchaseButton->SetActive(false);
    _timeLeftLabel->SetText("");
}

void UIIAPTimedSpecialOffer::Close() {
    // Ended before the state check, so the registrations go even if the popup already counts as
    // closed.
    _whileOpen.End();
    if (_state == States::Closed) return;
    UIPopup::Close();
    // Taken out before it is called, so the callback runs once even if it leads back into Close(),
    // and an opening made from inside it keeps its own callback.
    if (const Action callback = std::exchange(_continuationCallback, nullptr)) callback();
}

void UIIAPTimedSpecialOffer::OnDestroy() {
    UIPopup::OnDestroy();
    // Gives an answer to a waiter whose popup is destroyed while still open.
    if (_shown) _shown->SetResult(false);
}

void UIIAPTimedSpecialOffer::OnPurchaseSucceded() {
    // The manager learns of the purchase before Close() lets the waiting home checks go on.
    Manager().OnPurchaseComplete(true);
    Close();
}

void UIIAPTimedSpecialOffer::OnPurchaseFailed() {
    Manager().OnPurchaseComplete(false);
    // Refused as bought already, elsewhere: there is nothing left here to buy this week.
    if (!Manager().CheckPurchasingAvailability()) Close();
}

void UIIAPTimedSpecialOffer::OnPurchaseClicked() {
    // Only reports the tap; the purchase is not started here.
    AnalyticsEvents::RaiseCtaClicked();
}

void UIIAPTimedSpecialOffer::SendAnalyticEvent() {
    const std::optional<StoreProduct>& product = _iapPackBundle->Product();
    // Without a product neither event is sent, as both take their data from it.
    if (!product) return Log::Warning("[WARNING]Product cannot be null");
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

void UIIAPTimedSpecialOfferButton::Describe(Fields& fields) {
    UILegacyFeatureBadge::Describe(fields);
    fields("_timeLeftLabel", _timeLeftLabel);
    fields("_weeklyThemeSprites", _weeklyThemeSprites);
    fields("_icon", _icon);
}

MetaFeatureBadgePosition UIIAPTimedSpecialOfferButton::Position() const {
    return DailyOffersServices::Tunables()->GetMetaFeatureBadgePosition("timed_special_offer");
}

void UIIAPTimedSpecialOfferButton::OnEnable() {
    // With no backend the badge still gets its theme; only the countdown is not driven.
    if (IPlayfabManager* backend = DailyOffersServices::Backend())
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime) { UpdateTimerLabel(); });
    UpdateWeeklyTheme();
}

void UIIAPTimedSpecialOfferButton::UpdateWeeklyTheme() {
    const int theme = Manager().WeekThemeValue();
    // The new theme is stored before the comparison, so a theme without a sprite is logged once
    // and not at every enabling. Unlike the popup, the badge does not clamp: with four sprites,
    // theme 5 leaves the icon as it was.
    if (theme == std::exchange(_currentWeeklyThemeIndex, theme)) return;
    if (theme < 1 || theme > int(_weeklyThemeSprites.size()))
        return Log::Error("_weeklyThemeSprites doesn't have an option for the weeky theme index!");
    _icon->SetSprite(_weeklyThemeSprites[size_t(theme - 1)]);
}

void UIIAPTimedSpecialOfferButton::UpdateTimerLabel() {
    // Reads the server's time itself; the time handed to the timer callback is dropped in
    // OnEnable().
    const DateTime now = DailyOffersServices::ServerTime();
    const TimeSpan left = Manager().TimeLeft(now);
    _timeLeftLabel->SetText(left.TotalSeconds() >= 1 ? MetaEventUtils::Format(left) : std::string());
}

void UIIAPTimedSpecialOfferButton::OnButtonClick() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
    // A missing connectivity component does not block the tap; only a failed test does.
    if (const Ref<ConnectivityManager> connectivity = DailyOffersServices::ConnectivityComponent();
        connectivity && !connectivity->PseudoinstantConnectivityTest())
        return Toast("offer_error_no_connection");
    if (!Manager().IsEventAvailable()) return Toast("offer_msg_new_offer_later");
    if (const Ref<UIIAPTimedSpecialOffer> offer = UIIAPTimedSpecialOffer::InScene()) offer->Open();
}

} // namespace pitfold
