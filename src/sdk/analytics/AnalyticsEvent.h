#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Names one tracked event, so that another can refer to it. Empty is none.
using EventId = std::string;

enum class EventCategory {
    progression_event,
    session_event,
    system_event,
    design_event,
    custom_event,
    ad_event,
    iap_event,
    item_event,
    resource_event,
    internal_package,
    remote_configuration_fetch_event,
    config_change_event,
};
ENUM_NAMES(EventCategory, progression_event, session_event, system_event, design_event, custom_event, ad_event,
           iap_event, item_event, resource_event, internal_package, remote_configuration_fetch_event,
           config_change_event)

/// "LiveOps_Event_Started" gives "live_ops_event_started", and "IAPSuggested" "iap_suggested".
std::string ToUnderscoreCase(std::string_view name);

/// Something that happened, as the analytics services get it.
class AnalyticsEvent {
public:
    explicit AnalyticsEvent(pitfold::EventCategory category, Json extraParameters = {});
    explicit AnalyticsEvent(std::string category, Json extraParameters = {});
    virtual ~AnalyticsEvent() = default;

    /// By default, the class's name in underscore case.
    virtual std::string EventName() const;
    /// The properties, then the extra parameters, then the live-ops environment, if there is one.
    Json GetData() const;

    pitfold::EventId EventId;
    std::string EventCategory;
    Json ExtraParameters;

protected:
    /// An object. Its names are sent in underscore case.
    virtual Json Properties() const { return Json::Object(); }
};

} // namespace pitfold
