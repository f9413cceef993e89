/*
 * Gathers gauge points and posts them to the relay from one endless loop. Recording adds the
 * experiment label and stores the point in its gauge; each turn of the loop waits, drains the
 * allowed gauges into one scope and posts it with the scopes still pending. A network failure
 * keeps the new scope for a later turn, while any other HTTP failure gives up the whole batch. The
 * configuration and variant ids arrive through subscriptions and are swapped in under the lock.
 */
#include "game/telemetry/metrics/MetricsService.h"

#include "core/async/Wait.h"
#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "engine/scene/FrameLoop.h"
#include "game/config/tunables/DVR.h"
#include "game/util/ITime.h"
#include "platform/services/ServiceSettings.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/http/HttpRequestBuilder.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

constexpr double RequestTimeoutSeconds = 5;

Json CreateBatch(Json scopes) {
    const Json attributes = Json::Array({
        MakeMetricAttribute("app", "string_value", "pitfold"),
        MakeMetricAttribute("platform", "string_value", ApplicationInfo::RuntimePlatformName()),
        MakeMetricAttribute("app.version", "string_value", ApplicationInfo::ApplicationVersion()),
    });
    Json batch;
    batch.Edit("resource_metrics")
        .Add(Json::Object(
            {{"resource", Json::Object({{"attributes", attributes}})}, {"scope_metrics", std::move(scopes)}}));
    return batch;
}

// Not a coroutine itself: it builds the request and returns the request's task. SendMetrics is
// off, so that posting metrics does not ask for metrics about the post.
Task<> SinkToRelay(const Json& batch) {
    const ServiceSettings& settings = ServiceSettings::Current();
    return HttpRequestBuilder::Post(settings.MetricsUrl)
        .AddHeader("Authorization", "Basic " + Digest::ToBase64(settings.MetricsUser + ":" + settings.MetricsPassword))
        .SetJsonRequestBody(batch)
        .SetSingleRequestTimeout(TimeSpan::FromSeconds(RequestTimeoutSeconds))
        .SetMetricsOptions({.SendMetrics = false})
        .Build()
        .ExecuteAsync();
}

} // namespace

void MetricSettings::Describe(Fields& fields) {
    fields("name", Name);
    fields("experimentLabels", ExperimentLabels);
}

void MetricsConfig::Describe(Fields& fields) {
    fields("pollInterval", PollInterval);
    fields("allowedMetrics", AllowedMetrics);
    fields("metricSettings", MetricSettings);
}

MetricsService& MetricsService::Instance() {
    // Allocated and not deleted, so no destructor runs at exit while another thread may still be
    // recording.
    static MetricsService& service = *new MetricsService;
    return service;
}

MetricsService::MetricsService() {
    DVR::MetricsConfig().Subscribe(this, [this](const std::string& text) { OnConfigChanged(text); });
    Config::COHORTEX_ID.Subscribe(this, [this](const std::string& id) {
        const std::lock_guard lock(_mutex);
        _cohortexId = id;
    });
}

void MetricsService::OnConfigChanged(const std::string& text) {
    // A blank text keeps the configuration in force, and so does one that fails to parse or holds
    // a JSON null.
    if (Text::IsBlank(text)) return;
    try {
        auto config = FromJson<std::optional<MetricsConfig>>(Json::Parse(text, "METRICS_CONFIG"));
        const std::lock_guard lock(_mutex);
        if (config) _config = std::move(*config);
    } catch (const JsonError& error) {
        Log::Exception(error);
    }
}

void MetricsService::Initialize() {
    if (_loop.IsDone()) _loop = RunLoop();
}

void MetricsService::Record(GaugeInstrument& instrument, double value, std::vector<Json> attributes) {
    // The lookup releases the service's lock before the gauge takes its own, so the two are not
    // held together here.
    if (const std::optional<std::string> experiment = ExperimentLabelOf(instrument.Name))
        attributes.push_back(MakeMetricAttribute("exp", "string_value", *experiment));
    instrument.Record(value, ITime::Default->UtcNow(), std::move(attributes));
}

std::optional<std::string> MetricsService::ExperimentLabelOf(const std::string& metricName) {
    const std::lock_guard lock(_mutex);
    const auto settings = std::ranges::find(_config.MetricSettings, metricName, &MetricSettings::Name);
    if (settings == _config.MetricSettings.end()) return {};
    // The configured order decides, not the order in the ids: with labels "b", "a" and ids holding
    // both, the result is "b".
    for (const std::string& label : settings->ExperimentLabels)
        if (Text::Contains(_cohortexId, label)) return label;
    return {};
}

Task<> MetricsService::RunLoop() {
    while (true) {
        // Read anew on each turn, so a changed interval counts from the next wait. An interval of
        // 0 or less becomes 1 second.
        co_await WaitRealSeconds(std::max(_config.PollInterval, 1));
        if (FrameLoop::IsQuitting()) co_return;
        // An exception that left the loop would end the posting for good.
        try {
            co_await Sink();
        } catch (const std::exception& error) {
            Log::Exception(error, "Exporting metrics");
        }
    }
}

Task<> MetricsService::Sink() {
    // This takes the points out of the gauges, so from here on `collected` holds their one copy.
    const std::optional<Json> collected = GameMeter.TryCollectMetrics(_config.AllowedMetrics);
    if (!collected && _pendingScopes.empty()) co_return;
    Json scopes;
    if (collected) scopes.Add(*collected);
    for (const Json& scope : _pendingScopes)
        scopes.Add(scope);

    try {
        co_await SinkToRelay(CreateBatch(std::move(scopes)));
    } catch (const HttpRequestExecutionException& error) {
        // The older scopes are still in the queue, since they were copied into the batch; just the
        // new one has to be added. At most one is added in a turn, so a single removal brings 61
        // back to 60.
        if (error.IsNetworkFailure()) {
            if (collected) _pendingScopes.push_back(*collected);
            if (_pendingScopes.size() > MaxPendingScopes) _pendingScopes.pop_front();
            co_return;
        }
    }
    // Delivered, or refused for good.
    _pendingScopes.clear();
}

} // namespace pitfold
