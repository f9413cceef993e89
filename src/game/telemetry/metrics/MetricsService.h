#pragma once

#include "core/async/Task.h"
#include "game/telemetry/metrics/Meter.h"

namespace pitfold {

struct MetricSettings {
    void Describe(Fields& fields);

    std::string Name;
    /// The first of these that occurs in the player's variant ids becomes the label "exp".
    std::vector<std::string> ExperimentLabels;
};

/// The remote variable METRICS_CONFIG.
struct MetricsConfig {
    void Describe(Fields& fields);

    /// In seconds.
    int PollInterval = 5;
    std::vector<std::string> AllowedMetrics;
    std::vector<pitfold::MetricSettings> MetricSettings;
};

/// Posts what the allowed gauges have gathered to the metrics relay, once in each poll interval. What could not be
/// sent for want of a network goes with the next post.
class MetricsService : public Object {
public:
    /// How many turns' worth of points wait for the network before the oldest go.
    static constexpr size_t MaxPendingScopes = 60;

    static MetricsService& Instance();

    MetricsService();

    /// Starts the posting; a second call changes nothing.
    void Initialize();
    /// Safe on any thread.
    void Record(GaugeInstrument& instrument, double value, std::vector<Json> attributes);

    Meter GameMeter;

private:
    void OnConfigChanged(const std::string& text);
    std::optional<std::string> ExperimentLabelOf(const std::string& metricName);
    Task<> RunLoop();
    Task<> Sink();

    /// Guards the two members below against the threads that record.
    std::mutex _mutex;
    MetricsConfig _config;
    std::string _cohortexId;
    /// Oldest first.
    std::deque<Json> _pendingScopes;
    Task<> _loop;
};

} // namespace pitfold
