/*
 * Supplies a process-wide recorder factory that does nothing until another is installed. `Default`
 * and `SetDefault` share `defaultFactory` under one mutex, and `Default` fills it when it is null.
 * Callers can thus record without checking whether metrics are in use.
 */
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {
namespace {

class NoMetricsRecorder : public IMetricRecorder {
public:
    void Record(double, const MetricLabels&) override {}
};

constinit std::mutex factoryMutex;
constinit std::shared_ptr<IMetricRecorderFactory> defaultFactory;

} // namespace

std::shared_ptr<IMetricLabel> MakeLabel(std::string name, MetricLabel::Value value) {
    return std::make_shared<MetricLabel>(std::move(name), std::move(value));
}

std::shared_ptr<IMetricRecorderFactory> IMetricRecorderFactory::Default() {
    const std::lock_guard lock(factoryMutex);
    // Checked under the lock, so threads that race on first use get the same factory.
    if (!defaultFactory) defaultFactory = std::make_shared<NoMetricsRecorderFactory>();
    return defaultFactory;
}

void IMetricRecorderFactory::SetDefault(std::shared_ptr<IMetricRecorderFactory> factory) {
    const std::lock_guard lock(factoryMutex);
    defaultFactory = std::move(factory);
}

std::shared_ptr<IMetricRecorder> NoMetricsRecorderFactory::CreateCounter(std::string name, Unit unit,
                                                                         MetricLabels labels) {
    // Counter and gauge need no difference here, as neither keeps a value.
    return CreateGauge(std::move(name), std::move(unit), std::move(labels));
}

std::shared_ptr<IMetricRecorder> NoMetricsRecorderFactory::CreateGauge(std::string, Unit, MetricLabels) {
    // The recorder has no state, so one instance serves all names, units and labels.
    static const auto recorder = std::make_shared<NoMetricsRecorder>();
    return recorder;
}

} // namespace pitfold
