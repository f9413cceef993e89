#pragma once

#include <map>

#include "core/data/Fields.h"

namespace pitfold {

struct EventSamplingInfo {
    void Describe(Fields& fields);

    /// Searched for anywhere in the event's name.
    std::optional<std::string> EventMatchRegex;
    float Sampling = 0;
};

/// Which share of installs sends an event.
struct EventSamplingConfig {
    void Describe(Fields& fields);

    float DefaultSampling = 1;
    /// The first that matches counts.
    std::vector<EventSamplingInfo> Overrides;
    bool DisableSamplingInEditor = false;
};

struct AnalyticsSamplingConfig : EventSamplingConfig {
    static constexpr const char* ConfigId = "sdk-analytics-sampling";
};

struct AttributionSamplingConfig : EventSamplingConfig {
    static constexpr const char* ConfigId = "sdk-attribution-sampling";
};

/// Decides by one roll for each install, so an install either always sends an event or never does.
class EventSampler {
public:
    explicit EventSampler(EventSamplingConfig config = {});

    bool IsEventDiscarded(const std::string& eventName);

private:
    float SamplingOf(const std::string& eventName) const;

    EventSamplingConfig _config;
    double _roll;
    std::map<std::string, bool> _decisions;
};

} // namespace pitfold
