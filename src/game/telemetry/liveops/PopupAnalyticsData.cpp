/*
 * Builds the JSON parameters for the events of a pop-up's opening and closing. The closing event
 * starts from the opening event's parameters and adds to them, so a key added to the opening one
 * shows up in both.
 */
#include "game/telemetry/liveops/PopupAnalyticsData.h"

namespace pitfold {

Json PurchaseInfo::ToDictionary() const {
    return Json::Object({{"product_id", BaseLiveOpsAnalytics::TextOrNull(ProductId)},
                         {"transaction_completed", TransactionCompleted},
                         {"transaction_id", BaseLiveOpsAnalytics::TextOrNull(TransactionId)}});
}

Json PopupOpenAnalyticsData::ToDictionary() const {
    return Json::Object({
        {"popup_name", TextOrNull(PopupName)},
        {"placement", TextOrNull(Placement)},
        {"display_limit_count", DisplayLimitCount},
        {"24h_count", Count24H},
        {"cooldown", Cooldown},
        {"time_since_last_popup", TimeSinceLastPopup},
        {"is_essential", IsEssential},
        {"trigger_type", TextOrNull(TriggerType)},
        {"trigger_event", TextOrNull(TriggerEvent)},
    });
}

Json PopupCloseAnalyticsData::ToDictionary() const {
    Json parameters = PopupOpenAnalyticsData::ToDictionary();
    // Goes out as 0 or 1, whereas is_essential is passed as a bool.
    parameters.Set("call_to_action", int(CallToAction));
    // With no purchases the key is still sent, with an empty array.
    Json& purchases = parameters.Set("purchase_info", Json::Array());
    for (const pitfold::PurchaseInfo& purchase : PurchaseInfo)
        purchases.Add(purchase.ToDictionary());
    return parameters;
}

} // namespace pitfold
