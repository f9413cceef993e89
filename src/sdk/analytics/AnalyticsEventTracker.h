#pragma once

#include "core/object/Event.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

class AnalyticsEventTracker {
public:
    /// Hands the event to every analytics service and then to `EventTracked`, on the main thread. Safe on any thread.
    static EventId TrackEvent(std::shared_ptr<const AnalyticsEvent> event);

    static inline Event<const AnalyticsEvent&> EventTracked;
    /// The collector has an event, by its id. An event tracked again under the same id after a crash may be told
    /// twice.
    static inline Event<const EventId&> EventDelivered;
};

} // namespace pitfold
