/*
 * Gives two SDK events their properties: a finished request and the revenue of an ad impression.
 */
#include "sdk/analytics/SdkEvents.h"

#include "core/text/NumberFormat.h"

namespace pitfold {

EngineRequestEvent::EngineRequestEvent(std::string path, TimeSpan duration, std::string userId,
                                       std::optional<std::string> error)
    : AnalyticsEvent(pitfold::EventCategory::remote_configuration_fetch_event),
      _path(std::move(path)),
      _duration(duration),
      _userId(std::move(userId)),
      _error(std::move(error)) {}

Json EngineRequestEvent::Properties() const {
    // Success means that no error was given, so even an empty error text counts as a failure. The
    // time is cut to whole milliseconds: 1234.9 is sent as 1234.
    return Json::Object({{"RequestPath", _path},
                         {"RequestTime", int64_t(_duration.TotalMilliseconds())},
                         {"UserId", _userId},
                         {"Success", !_error},
                         {"Error", _error}});
}

std::shared_ptr<AnalyticsEvent> AdRevenueData::ToEvent() const {
    Json properties = Json::Object({
        {"ad_platform", AdPlatform},
        {"currency", Currency},
        {"revenue", NumberFormat::Format(Revenue, "0.###############")},
        {"network_name", NetworkName},
        {"ad_type", AdType},
        {"ad_group_type", AdGroupType},
        {"impression_id", ImpressionId},
        {"ad_placement_name", AdPlacamentName},
        {"ad_unit_id", AdUnitId},
        {"ad_unit_name", AdUnitName},
        {"ad_group_id", AdGroupId},
        {"ad_group_name", AdGroupName},
        {"ad_group_priority", AdGroupPriority},
        {"precision", Precision},
        {"placement_id", PlacementId},
    });
    // "revenue_event" is not one of the `EventCategory` values, so it goes in as a string, through
    // the other constructor of `AnalyticsEvent`.
    return std::make_shared<NamedEvent>("ad_revenue", std::string("revenue_event"), std::move(properties));
}

} // namespace pitfold
