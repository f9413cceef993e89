#pragma once

#include "core/time/TimeSpan.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// An event that is nothing but its name and properties, as most are. Listeners tell them apart by `EventName`.
class NamedEvent : public AnalyticsEvent {
public:
    template <class Category>
    NamedEvent(std::string name, Category category, Json properties, Json extraParameters = {})
        : AnalyticsEvent(category, std::move(extraParameters)),
          _name(std::move(name)),
          _properties(std::move(properties)) {}

    std::string EventName() const override { return _name; }

private:
    Json Properties() const override { return _properties; }

    std::string _name;
    Json _properties;
};

/// How a request to the A/B service went.
class EngineRequestEvent : public AnalyticsEvent {
public:
    EngineRequestEvent(std::string path, TimeSpan duration, std::string userId, std::optional<std::string> error);

private:
    Json Properties() const override;

    std::string _path;
    TimeSpan _duration;
    std::string _userId;
    std::optional<std::string> _error;
};

/// What one ad impression earned.
struct AdRevenueData {
    /// The event "ad_revenue".
    std::shared_ptr<AnalyticsEvent> ToEvent() const;

    std::string AdPlatform;
    std::string Currency;
    double Revenue = 0;
    std::string NetworkName;
    std::string AdType;
    std::string AdGroupType;
    std::string ImpressionId;
    std::string AdPlacamentName;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdGroupId;
    std::string AdGroupName;
    std::string AdGroupPriority;
    std::string Precision;
    std::string PlacementId;
};

} // namespace pitfold
