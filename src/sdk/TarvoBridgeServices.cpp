/*
 * Keeps the process-wide lists of outside services and puts a sampling wrapper around each
 * analytics and attribution sink as it is registered. Callers fetch the wrapped sinks and track
 * events on them; the wrapper asks its sampler by event name and passes on only what is not
 * discarded. Customer support is held as a single pointer without a wrapper.
 */
#include "sdk/TarvoBridgeServices.h"

#include "sdk/analytics/AnalyticsSinks.h"
#include "sdk/analytics/EventSampler.h"
#include "sdk/config/TypedConfig.h"

namespace pitfold {
namespace {

/// A sampler that starts afresh whenever its configuration changes.
template <class SamplingConfig>
class ConfiguredSampler : public EventSampler {
public:
    ConfiguredSampler() {
        // Assigns only the base part, so the sampler's state is replaced while `_config` stays.
        // The callback holds `this`, so the object must stay at its address for as long as the
        // configuration can call it.
        _config->Follow([this](const SamplingConfig& config) { EventSampler::operator=(EventSampler(config)); });
    }

private:
    std::shared_ptr<ConfigHandle<SamplingConfig>> _config = TypedConfig::GetHandleOrDefaults<SamplingConfig>();
};

class AnalyticsWithSampling : public IAnalyticsSink {
public:
    explicit AnalyticsWithSampling(std::shared_ptr<IAnalyticsSink> service) : _service(std::move(service)) {}

    void TrackEvent(const AnalyticsEvent& event) override {
        if (!_sampler.IsEventDiscarded(event.EventName())) _service->TrackEvent(event);
    }

private:
    std::shared_ptr<IAnalyticsSink> _service;
    // Each wrapped service has its own sampler object, so services do not share sampler state.
    ConfiguredSampler<AnalyticsSamplingConfig> _sampler;
};

class AttributionWithSampling : public IAttributionSink {
public:
    explicit AttributionWithSampling(std::shared_ptr<IAttributionSink> service) : _service(std::move(service)) {}

    void TrackAttributionEvent(const std::string& nameOrToken, const Json& parameters) override {
        if (!_sampler.IsEventDiscarded(nameOrToken)) _service->TrackAttributionEvent(nameOrToken, parameters);
    }

private:
    std::shared_ptr<IAttributionSink> _service;
    ConfiguredSampler<AttributionSamplingConfig> _sampler;
};

struct Registered {
    std::vector<std::shared_ptr<IAnalyticsSink>> analytics;
    std::vector<std::shared_ptr<IAttributionSink>> attribution;
    std::shared_ptr<ICustomerSupport> customerSupport;
};

Registered& Services() {
    static Registered& services = *new Registered;
    return services;
}

} // namespace

void TarvoBridgeServices::Register(std::shared_ptr<IAnalyticsSink> service) {
    // Appends without looking for duplicates: a service registered twice is wrapped and listed
    // twice.
    Services().analytics.push_back(std::make_shared<AnalyticsWithSampling>(std::move(service)));
}

void TarvoBridgeServices::Register(std::shared_ptr<IAttributionSink> service) {
    Services().attribution.push_back(std::make_shared<AttributionWithSampling>(std::move(service)));
}

void TarvoBridgeServices::Register(std::shared_ptr<ICustomerSupport> service) {
    // A later registration replaces the earlier one.
    Services().customerSupport = std::move(service);
}

std::vector<std::shared_ptr<IAnalyticsSink>> TarvoBridgeServices::AnalyticsServices() {
    // The caller gets a copy of the list: later registrations do not show in it, but the sinks
    // themselves are shared.
    return Services().analytics;
}
std::vector<std::shared_ptr<IAttributionSink>> TarvoBridgeServices::AttributionServices() {
    return Services().attribution;
}
std::shared_ptr<ICustomerSupport> TarvoBridgeServices::GetCustomerSupport() {
    return Services().customerSupport;
}

} // namespace pitfold
