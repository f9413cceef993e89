#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The log service's severities.
enum class RemoteSeverity { Debug = 1, Warning = 4, Error = 5, Critical = 6 };

/// The limits of one severity.
struct CoralogixLevelConfig {
    void Describe(Fields& fields);

    RemoteSeverity LogLevel = RemoteSeverity::Debug;
    /// Records in one run.
    int LogsLimit = 10;
    /// Characters; 0 sends none.
    int MessageLimit = 256;
    int StackTraceLimit = 128;
};

struct CoralogixConfig {
    void Describe(Fields& fields);

    /// Null for a severity that is not forwarded.
    const CoralogixLevelConfig* LevelOf(RemoteSeverity severity) const;
    int64_t MaxLogs() const;

    bool IsEnabled = false;
    /// This many waiting records are sent without waiting for the interval.
    int ForceSendAmount = 5;
    /// Both in seconds. During the grace period after the start, every record is sent at once.
    int PollInterval = 5;
    int StartupSinkingGracePeriod = 60;
    std::vector<CoralogixLevelConfig> Levels;
    /// Frames that start like this say nothing about the game.
    std::vector<std::string> FilteredStacktraceNamespaces{"std::", "tbb::", "curl_", "__libc_"};
};

} // namespace pitfold
