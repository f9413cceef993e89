#pragma once

#include <span>

#include "core/time/DateTime.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

struct LogMessage {
    std::string Message;
    LogLevel Level = LogLevel::Info;
    /// Empty when none was captured.
    std::string StackTrace;
    /// The category, then each shorter prefix of it.
    std::vector<std::string> SourceCategories;
    ObjectId Context;
    std::exception_ptr Exception;
    bool IsDiscarded = false;
    DateTime Timestamp;
};

/// The output is of no further use.
class LogOutputUnusableException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// This batch was lost; the next may do better.
class LogMessageProcessingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where log messages end up. The SDK makes one of each type that is registered with `REGISTER_EXTENSION`.
class ILogOutput {
public:
    virtual ~ILogOutput() = default;

    /// Whether it also wants what the filter discarded.
    virtual bool ConsumesDiscardedLogs() const { return false; }
    /// On the main thread.
    virtual void Initialize() {}
    /// On the logging thread, one batch at a time.
    virtual void Push(std::span<const LogMessage> messages) = 0;
};

} // namespace pitfold
