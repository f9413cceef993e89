/*
 * Gathers clicks, presented products and purchases from global events for as long as the handler
 * exists, then reports them with the popup's rule and counters. The popup manager creates it just
 * before it opens the popup, since events raised earlier would be missed. Both records go out
 * together once the popup has closed, and none do if the feature declined to show it.
 */
#include "game/framework/popups/PopupManagerAnalyticsHandler.h"

#include "core/text/Text.h"
#include "game/framework/popups/PopupManagerState.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"

namespace pitfold {

PopupManagerAnalyticsHandler::PopupManagerAnalyticsHandler() {
    AnalyticsEvents::CtaClicked.Subscribe(this, [this] { _clickedCta = true; });
    AnalyticsEvents::ProductPresented.Subscribe(
        this, [this](const StoreProduct& product) { _purchaseInfoList.push_back({.ProductId = product.Id}); });
    StoreEvents::PurchaseSucceeded.Subscribe(this, &PopupManagerAnalyticsHandler::OnPurchased);
    StoreEvents::PendingPurchaseSucceeded.Subscribe(this, &PopupManagerAnalyticsHandler::OnPurchased);
}

void PopupManagerAnalyticsHandler::OnPurchased(const StoreProduct& product) {
    // A purchase counts only if its product was presented before it; with two entries for one
    // product, the first is marked.
    const auto presented = std::ranges::find(_purchaseInfoList, product.Id, &PurchaseInfo::ProductId);
    if (presented != _purchaseInfoList.end()) presented->TransactionCompleted = 1;
}

void PopupManagerAnalyticsHandler::TrackPopupOpenAndClose(const AutoPopupRequest& request, PlacementType placement,
                                                          const TriggerState& state,
                                                          float minutesSinceLastPopup) const {
    // A request without a context is reported with a zero limit and cooldown, and as not
    // essential.
    const AutoPopupContext context = request.Context.value_or(AutoPopupContext());
    PopupOpenAnalyticsData opened;
    opened.PopupName = request.PopupName();
    opened.Placement = Text::ToLower(EnumName(placement));
    opened.DisplayLimitCount = context.ViewLimit;
    opened.Count24H = state.ShowCounter;
    opened.Cooldown = context.Cooldown;
    opened.TimeSinceLastPopup = minutesSinceLastPopup;
    opened.IsEssential = context.IsEssential;
    opened.TriggerType = Text::ToLower(EnumName(request.TriggerType));
    opened.TriggerEvent = Text::ToLower(request.TriggerEvent.Name());
    opened.Track();

    // The close record is built from the open one, so the fields above must be filled first.
    PopupCloseAnalyticsData closed(opened);
    closed.CallToAction = _clickedCta;
    closed.PurchaseInfo = _purchaseInfoList;
    closed.Track();
}

} // namespace pitfold
