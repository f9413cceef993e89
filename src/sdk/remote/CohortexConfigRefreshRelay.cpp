/*
 * Watches tracked analytics events and raises one refresh request once matching events have paused
 * for the delay.
 */
#include "sdk/remote/CohortexConfigRefreshRelay.h"

#include "core/async/Wait.h"
#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {

CohortexConfigRefreshRelay::CohortexConfigRefreshRelay() {
    AnalyticsEventTracker::EventTracked.Subscribe(this, &CohortexConfigRefreshRelay::OnEventTracked);
}

void CohortexConfigRefreshRelay::OnEventTracked(const AnalyticsEvent& event) {
    const auto matches = [&](const AnalyticsEventPredicate& predicate) {
        return predicate.Matches(event.EventName(), event.EventCategory);
    };
    // With no predicates nothing matches, so no refresh is requested.
    if (std::ranges::none_of(EventPredicatesForRefresh, matches)) return;
    // Cancels the pending wait and leaves a fresh source for the new one: matches at 0 s and 3 s
    // give one request, at 8 s.
    std::exchange(_refreshCancellation, {}).Cancel();
    RequestRefreshAfterDelay(_refreshCancellation.Token());
}

Task<> CohortexConfigRefreshRelay::RequestRefreshAfterDelay(CancellationToken token) {
    co_await WaitRealSeconds(RefreshDelaySeconds, token);
    ConfigRefreshRequested.Raise();
}

} // namespace pitfold
