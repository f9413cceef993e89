/*
 * Forwards custom events to the analytics SDK through one shared service, created on the first
 * call to Default.
 */
#include "game/telemetry/IAnalyticsService.h"

#include "sdk/analytics/Analytics.h"

namespace pitfold {

std::shared_ptr<IAnalyticsService> IAnalyticsService::Default() {
    static const auto service = std::make_shared<NimbraAnalyticsService>();
    return service;
}

void NimbraAnalyticsService::TrackCustomEvent(const std::string& eventName, Json parameters) {
    Analytics::CustomEvent(eventName, std::move(parameters));
}

} // namespace pitfold
