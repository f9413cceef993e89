/*
 * Holds what is reported when a pop-up opens and when it closes. The closing data derives from the
 * opening data, so it repeats the name, placement and trigger beside its own outcome and
 * purchases.
 */
#pragma once

#include "game/telemetry/liveops/BaseLiveOpsAnalytics.h"

namespace pitfold {

/// A store product that a pop-up presented.
struct PurchaseInfo {
    Json ToDictionary() const;

    std::string ProductId;
    /// 1 once it was bought there.
    int TransactionCompleted = 0;
    std::string TransactionId;
};

struct PopupOpenAnalyticsData : BaseLiveOpsAnalytics {
    std::string AnalyticEventName() const override { return "pop_up_open"; }
    Json ToDictionary() const override;

    std::string PopupName;
    std::string Placement;
    int DisplayLimitCount = 0;
    int Count24H = 0;
    /// Both in minutes.
    float Cooldown = 0;
    float TimeSinceLastPopup = 0;
    bool IsEssential = false;
    std::string TriggerType;
    std::string TriggerEvent;
};

struct PopupCloseAnalyticsData : PopupOpenAnalyticsData {
    // Copies the opening event's fields, so both events can report the same values.
    explicit PopupCloseAnalyticsData(const PopupOpenAnalyticsData& opened = {}) : PopupOpenAnalyticsData(opened) {}

    std::string AnalyticEventName() const override { return "pop_up_closed"; }
    Json ToDictionary() const override;

    bool CallToAction = false;
    // The type is qualified because the member takes the same name.
    std::vector<pitfold::PurchaseInfo> PurchaseInfo;
};

} // namespace pitfold
