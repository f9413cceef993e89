#pragma once

#include "sdk/metrics/MetricLabel.h"

namespace pitfold {

class IMetricRecorder {
public:
    virtual ~IMetricRecorder() = default;

    virtual void Record(double value, const MetricLabels& labels) = 0;
    void Record(double value) { Record(value, {}); }
};

/// Names are dotted and in lower case. The labels given here go with every value that the recorder takes.
class IMetricRecorderFactory {
public:
    using Unit = std::optional<std::string>;

    /// Records nothing until the game installs its own. Recorders stay with the factory that made them.
    static std::shared_ptr<IMetricRecorderFactory> Default();
    /// Null installs a `NoMetricsRecorderFactory`.
    static void SetDefault(std::shared_ptr<IMetricRecorderFactory> factory);

    virtual ~IMetricRecorderFactory() = default;

    virtual std::shared_ptr<IMetricRecorder> CreateCounter(std::string name, Unit unit = {},
                                                           MetricLabels labels = {}) = 0;
    virtual std::shared_ptr<IMetricRecorder> CreateGauge(std::string name, Unit unit = {},
                                                         MetricLabels labels = {}) = 0;
};

class NoMetricsRecorderFactory : public IMetricRecorderFactory {
public:
    std::shared_ptr<IMetricRecorder> CreateCounter(std::string name, Unit unit, MetricLabels labels) override;
    std::shared_ptr<IMetricRecorder> CreateGauge(std::string name, Unit unit, MetricLabels labels) override;
};

} // namespace pitfold
