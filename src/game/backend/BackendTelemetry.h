#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pitfold {

class IMetricLabel;

/// What the backend reports besides its requests, and what it labels them with. The telemetry says how; until it has,
/// nothing is reported and no label added.
class BackendTelemetry {
public:
    struct Hooks {
        std::function<void(const std::string& step, bool succeeded, const std::string& error)> trackStartStep;
        std::function<std::shared_ptr<IMetricLabel>()> countryLabel;
    };

    /// How a step of the game's start that the backend takes has ended.
    static void TrackStartStep(const std::string& step, bool succeeded, const std::string& error = {});
    /// The player's country, for the metrics of a request or a download; null while it is not known.
    static std::shared_ptr<IMetricLabel> CountryLabel();

    /// For the telemetry to fill.
    static Hooks& Filled();
};

} // namespace pitfold
