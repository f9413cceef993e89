/*
 * Initialises the metrics service first, and then makes a new PitfoldMetricsFactory the default
 * source of metric recorders.
 */
#include "game/startup/steps/MetricsInitStep.h"

#include "game/telemetry/metrics/MetricsService.h"
#include "game/telemetry/metrics/PitfoldMetricsFactory.h"

namespace pitfold {

Task<> MetricsInitStep::ExecuteAsync() {
    MetricsService::Instance().Initialize();
    IMetricRecorderFactory::SetDefault(std::make_shared<PitfoldMetricsFactory>());
    return {};
}

} // namespace pitfold
