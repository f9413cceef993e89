/*
 * Collects gauge readings as JSON points and hands them over in wire form. Recording and
 * collecting may meet on different threads: the meter's lock guards the map of names, and each
 * gauge's own lock guards its points. Collecting empties a gauge, so a point is handed out once.
 */
#include "game/telemetry/metrics/Meter.h"

#include "core/text/Text.h"

namespace pitfold {

Json ToMetricNumber(double value) {
    // The rounded text is parsed back into a number, so 3.14159 becomes 3.14; a text that does not
    // parse gives 0.
    return Json::TryParse(NumberFormat::Format(value, "0.##")).value_or(Json(0));
}

Json MakeMetricAttribute(std::string key, std::string kind, Json value) {
    return Json::Object({{"key", std::move(key)}, {"value", Json::Object({{std::move(kind), std::move(value)}})}});
}

void GaugeInstrument::Record(double value, DateTime time, std::vector<Json> attributes) {
    // One second after the epoch is 10,000,000 ticks, which gives 1,000,000,000 nanoseconds.
    constexpr uint64_t nanosecondsPerTick = 100;
    if (!std::isfinite(value)) return;
    Json point = Json::Object({
        {"attributes", Json::Array(std::move(attributes))},
        {"as_double", ToMetricNumber(value)},
        {"time_unix_nano", uint64_t((time - DateTime::UnixEpoch()).Ticks()) * nanosecondsPerTick},
    });
    // The point is already built, so the lock covers just the queue.
    const std::lock_guard lock(_mutex);
    if (_points.size() == MaxPoints) _points.pop_front();
    _points.push_back(std::move(point));
}

std::optional<Json> GaugeInstrument::TryCollectMetrics() {
    const std::lock_guard lock(_mutex);
    if (_points.empty()) return {};
    Json metric = Json::Object({{"name", Name}});
    if (Unit) metric.Set("unit", *Unit);
    Json& points = metric.Edit("gauge").Edit("data_points");
    for (Json& point : std::exchange(_points, {}))
        points.Add(std::move(point));
    return metric;
}

std::shared_ptr<GaugeInstrument> Meter::GetOrCreateGauge(const std::string& name, std::optional<std::string> unit) {
    const std::lock_guard lock(_mutex);
    // An unknown name gets a null entry here, which the next line fills.
    std::shared_ptr<GaugeInstrument>& gauge = _instruments[name];
    if (!gauge) gauge = std::make_shared<GaugeInstrument>(name, std::move(unit));
    return gauge;
}

std::optional<Json> Meter::TryCollectMetrics(const std::vector<std::string>& allowedMetrics) {
    const std::lock_guard lock(_mutex);
    Json metrics;
    for (const auto& [name, gauge] : _instruments) {
        // A gauge that is not allowed keeps its points, so they can still go out if it is allowed
        // later.
        if (std::ranges::count(allowedMetrics, name) == 0) continue;
        if (std::optional<Json> metric = gauge->TryCollectMetrics()) metrics.Add(std::move(*metric));
    }
    if (metrics.IsNull()) return {};
    return Json::Object({{"scope", Json::Object()}, {"metrics", std::move(metrics)}});
}

} // namespace pitfold
