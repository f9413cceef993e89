#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "core/time/DateTime.h"

namespace pitfold {

/// A JSON number with at most two decimals.
Json ToMetricNumber(double value);
/// One attribute of a data point or resource: `{"key": key, "value": {kind: value}}`.
Json MakeMetricAttribute(std::string key, std::string kind, Json value);

/// Keeps the values recorded under one name until they are collected. Safe on any thread.
class GaugeInstrument {
public:
    /// Past this the oldest points go: a gauge that is not allowed is never collected.
    static constexpr size_t MaxPoints = 500;

    GaugeInstrument(std::string name, std::optional<std::string> unit) : Name(std::move(name)), Unit(std::move(unit)) {}

    /// A value that is not finite is dropped.
    void Record(double value, DateTime time, std::vector<Json> attributes);
    /// Takes out every point, as a metric in wire form; nothing when there is none.
    std::optional<Json> TryCollectMetrics();

    const std::string Name;
    const std::optional<std::string> Unit;

private:
    std::mutex _mutex;
    std::deque<Json> _points;
};

/// The game's instruments, by name. Safe on any thread.
class Meter {
public:
    /// The unit stays as it was first given.
    std::shared_ptr<GaugeInstrument> GetOrCreateGauge(const std::string& name, std::optional<std::string> unit);
    /// The points of the allowed gauges, as one scope in wire form; nothing when there are none.
    std::optional<Json> TryCollectMetrics(const std::vector<std::string>& allowedMetrics);

private:
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<GaugeInstrument>> _instruments;
};

} // namespace pitfold
