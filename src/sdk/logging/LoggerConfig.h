#pragma once

#include "core/data/Fields.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

/// A set of levels, as bits.
enum class LogLevels { Nothing = 0, Trace = 1, Info = 2, Warning = 4, Error = 8, Everything = -1 };

constexpr LogLevels operator|(LogLevels a, LogLevels b) {
    return LogLevels(int(a) | int(b));
}
/// Throws `std::out_of_range` for a value that is no level.
bool Includes(LogLevels levels, LogLevel logLevel);

struct LogFilter {
    static constexpr LogLevels NoTrace = LogLevels::Info | LogLevels::Warning | LogLevels::Error;

    void Describe(Fields& fields);
    /// The first of the categories that has a filter of its own decides.
    bool IsDiscarded(LogLevel level, const std::vector<std::string>& categories) const;

    LogLevels DefaultAllowedLogLevels = LogLevels::Everything;
    std::map<std::string, LogLevels> CategorySpecificFilters{{"Tarvo.Sdk", NoTrace}, {"TarvoGames", NoTrace}};
};

struct StackTraceOptions {
    void Describe(Fields& fields);

    LogLevels LogLevelsWithStackTrace = LogLevels::Warning | LogLevels::Error;
    bool EnableFileInfo = true;
};

struct LoggerConfig {
    static constexpr const char* ConfigId = "sdk-logger";
    void Describe(Fields& fields);

    pitfold::LogFilter LogFilter;
    pitfold::StackTraceOptions StackTraceOptions;
    bool PrefixLogMessageWithItsCategory = false;
};

} // namespace pitfold
