/*
 * Maps the log forwarder's remote configuration to its fields and answers questions about its
 * limits per severity.
 */
#include "game/telemetry/monitoring/CoralogixConfig.h"

namespace pitfold {

void CoralogixLevelConfig::Describe(Fields& fields) {
    fields("level", LogLevel);
    fields("logsLimit", LogsLimit);
    fields("messageLimit", MessageLimit);
    fields("stackTraceLimit", StackTraceLimit);
}

void CoralogixConfig::Describe(Fields& fields) {
    fields("enabled", IsEnabled);
    fields("ForceSendAmount", ForceSendAmount);
    fields("pollInterval", PollInterval);
    fields("startupSinkingGracePeriod", StartupSinkingGracePeriod);
    fields("levels", Levels);
    fields("filteredStacktraceNamespaces", FilteredStacktraceNamespaces, Mark::Replace);
}

const CoralogixLevelConfig* CoralogixConfig::LevelOf(RemoteSeverity severity) const {
    // If a severity is listed twice, the first entry counts. The pointer leads into `Levels`, so
    // it must not outlive a change of that list.
    const auto level = std::ranges::find(Levels, severity, &CoralogixLevelConfig::LogLevel);
    return level == Levels.end() ? nullptr : &*level;
}

int64_t CoralogixConfig::MaxLogs() const {
    // Summed in 64 bits, so that large int limits do not overflow.
    int64_t total = 0;
    for (const CoralogixLevelConfig& level : Levels)
        total += level.LogsLimit;
    return total;
}

} // namespace pitfold
