#pragma once

#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// An analytics service behind the tracker. Main thread only.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void TrackEvent(const AnalyticsEvent& event) = 0;
};

class IAttributionSink {
public:
    virtual ~IAttributionSink() = default;
    virtual void TrackAttributionEvent(const std::string& nameOrToken, const Json& parameters) = 0;
};

} // namespace pitfold
