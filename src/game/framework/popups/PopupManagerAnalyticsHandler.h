#pragma once

#include "core/object/Object.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/telemetry/liveops/PopupAnalyticsData.h"

namespace pitfold {

struct StoreProduct;
struct TriggerState;

/// Lives as long as one popup is open: it notes what the player clicks, is offered and buys there, and then reports it.
class PopupManagerAnalyticsHandler : public Object {
public:
    PopupManagerAnalyticsHandler();

    void TrackPopupOpenAndClose(const AutoPopupRequest& request, PlacementType placement, const TriggerState& state,
                                float minutesSinceLastPopup) const;

private:
    void OnPurchased(const StoreProduct& product);

    bool _clickedCta = false;
    std::vector<PurchaseInfo> _purchaseInfoList;
};

} // namespace pitfold
