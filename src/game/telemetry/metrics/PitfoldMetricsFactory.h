#pragma once

#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {

/// Its recorders feed `MetricsService`.
class PitfoldMetricsFactory final : public IMetricRecorderFactory {
public:
    /// Gives a gauge, with a warning: the exporter has no counters.
    std::shared_ptr<IMetricRecorder> CreateCounter(std::string name, Unit unit, MetricLabels labels) override;
    std::shared_ptr<IMetricRecorder> CreateGauge(std::string name, Unit unit, MetricLabels labels) override;
};

} // namespace pitfold
