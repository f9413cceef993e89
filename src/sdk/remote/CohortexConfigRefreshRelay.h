#pragma once

#include "core/async/Cancellation.h"
#include "sdk/remote/CohortexResponseData.h"

namespace pitfold {

class AnalyticsEvent;

/// Asks for a new configuration shortly after the last of a burst of events that may change the player's segments.
class CohortexConfigRefreshRelay : public Object {
public:
    static constexpr double RefreshDelaySeconds = 5;

    CohortexConfigRefreshRelay();

    std::vector<AnalyticsEventPredicate> EventPredicatesForRefresh;
    Event<> ConfigRefreshRequested;

private:
    void OnEventTracked(const AnalyticsEvent& event);
    Task<> RequestRefreshAfterDelay(CancellationToken token);

    CancellationSource _refreshCancellation;
};

} // namespace pitfold
