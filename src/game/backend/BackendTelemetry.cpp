/*
 * Passes reports to whatever functions the telemetry has put into one shared set of hooks, which
 * is built on first use; an unfilled hook is skipped.
 */
#include "game/backend/BackendTelemetry.h"

namespace pitfold {

BackendTelemetry::Hooks& BackendTelemetry::Filled() {
    static Hooks hooks;
    return hooks;
}

void BackendTelemetry::TrackStartStep(const std::string& step, bool succeeded, const std::string& error) {
    if (Filled().trackStartStep) Filled().trackStartStep(step, succeeded, error);
}

std::shared_ptr<IMetricLabel> BackendTelemetry::CountryLabel() {
    return Filled().countryLabel ? Filled().countryLabel() : nullptr;
}

} // namespace pitfold
