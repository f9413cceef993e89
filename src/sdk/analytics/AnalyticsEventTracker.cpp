/*
 * Delivers events to the services. Off the main thread the id returns before delivery, and the
 * posted task shares ownership, so the event outlives the caller.
 */
#include "sdk/analytics/AnalyticsEventTracker.h"

#include "core/async/Workers.h"
#include "sdk/TarvoBridgeServices.h"
#include "sdk/analytics/AnalyticsSinks.h"

namespace pitfold {

EventId AnalyticsEventTracker::TrackEvent(std::shared_ptr<const AnalyticsEvent> event) {
    if (IsMainThread()) {
        // Guarded one by one, so that a service that throws does not keep the event from the rest.
        for (const std::shared_ptr<IAnalyticsSink>& service : TarvoBridgeServices::AnalyticsServices())
            Log::Guarded([&] { service->TrackEvent(*event); });
        EventTracked.Raise(*event);
    } else {
        PostToMain([event] { TrackEvent(event); });
    }
    return event->EventId;
}

} // namespace pitfold
