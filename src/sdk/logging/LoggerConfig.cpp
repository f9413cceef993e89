/*
 * Decides which log messages are discarded and maps the logging settings to named fields.
 * `IsDiscarded` picks one set of levels, by category or by default, and `Includes` tests the level
 * against it.
 */
#include "sdk/logging/LoggerConfig.h"

namespace pitfold {

bool Includes(LogLevels levels, LogLevel logLevel) {
    // `NoTrace` is 2 | 4 | 8 = 14, so `Info` (2) passes and `Trace` (1) does not. `Everything` is
    // -1, with every bit set, and so passes each level.
    const auto has = [levels](LogLevels bit) { return (int(levels) & int(bit)) != 0; };
    switch (logLevel) {
    case LogLevel::Trace: return has(LogLevels::Trace);
    case LogLevel::Info: return has(LogLevels::Info);
    case LogLevel::Warning: return has(LogLevels::Warning);
    case LogLevel::Error: return has(LogLevels::Error);
    }
    throw std::out_of_range("logLevel");
}

void LogFilter::Describe(Fields& fields) {
    fields("DefaultAllowedLogLevels", DefaultAllowedLogLevels);
    fields("CategorySpecificFilters", CategorySpecificFilters);
}

bool LogFilter::IsDiscarded(LogLevel level, const std::vector<std::string>& categories) const {
    // The list runs from the longest name to the shortest, so the most specific filter wins.
    // "Tarvo.Sdk.Privacy" without a filter of its own falls to "Tarvo.Sdk", and its trace messages
    // are discarded whatever the default allows.
    for (const std::string& category : categories)
        if (auto filter = CategorySpecificFilters.find(category); filter != CategorySpecificFilters.end())
            return !Includes(filter->second, level);
    return !Includes(DefaultAllowedLogLevels, level);
}

void StackTraceOptions::Describe(Fields& fields) {
    fields("LogLevelsWithStackTrace", LogLevelsWithStackTrace);
    fields("EnableFileInfo", EnableFileInfo);
}

void LoggerConfig::Describe(Fields& fields) {
    fields("LogFilter", LogFilter);
    fields("StackTraceOptions", StackTraceOptions);
    fields("PrefixLogMessageWithItsCategory", PrefixLogMessageWithItsCategory);
}

} // namespace pitfold
