#pragma once

#include <deque>
#include <map>

#include "core/async/Task.h"
#include "sdk/analytics/AnalyticsSinks.h"

namespace pitfold {

/// The maker's own pipeline. It posts each event to the collector; those that fail on the network wait on disk, and
/// are sent again after the next one that gets through.
class TarvoAnalytics : public Object, public IAnalyticsSink {
public:
    static constexpr const char* HttpClientName = "sdk.tarvo_analytics";
    static constexpr size_t MaxInFlight = 5;
    /// Of the queue and of the offline store. Past it the oldest events go.
    static constexpr size_t MaxWaiting = 1000;

    TarvoAnalytics();

    void TrackEvent(const AnalyticsEvent& event) override;

private:
    Task<> Dispatch();
    Task<> Deliver(Json event);
    Task<> ResendStoredEvents();
    void StoreUnsentEvents();

    std::string _sessionId;
    std::deque<Json> _pending;
    std::map<EventId, Json> _inFlight;
    Task<> _dispatching;
    Task<> _resending;
    bool _mayHaveStoredEvents = true;
};

} // namespace pitfold
