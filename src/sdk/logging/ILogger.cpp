/*
 * Gives out loggers through one process-wide factory and writes text to the engine log. `Instance`
 * and `SetInstance` share `installedFactory` under `factoryMutex`, and a fallback factory is made
 * when a caller finds none. The exception helpers turn an `exception_ptr` into text by rethrowing
 * it, since its content can be reached only in a handler.
 */
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

class FallbackLogger : public ILogger {
public:
    void Log(LogLevel level, std::string_view message, const Object*, std::exception_ptr exception) override {
        // Both arms become a `string_view`. The formatted string is a temporary that lives until
        // the call returns, so the view must not be kept beyond this statement.
        WriteToEngineLog(level, exception ? fmt::format("{}\n{}", message, DescribeException(exception)) : message);
    }
};

constinit std::mutex factoryMutex;
constinit std::shared_ptr<ILoggerFactory> installedFactory;

} // namespace

void ILogger::LogError(std::string_view message, const std::exception& exception) {
    // Keeps only the `what()` text. The exception arrives as a base reference, and copying it
    // would slice it, so the type reported later is `std::runtime_error`.
    LogError(message, std::make_exception_ptr(std::runtime_error(exception.what())));
}

std::shared_ptr<ILoggerFactory> LoggerFactory::Instance() {
    const std::lock_guard lock(factoryMutex);
    if (!installedFactory) installedFactory = std::make_shared<FallbackLoggerFactory>();
    return installedFactory;
}

void LoggerFactory::SetInstance(std::shared_ptr<ILoggerFactory> factory) {
    const std::lock_guard lock(factoryMutex);
    // After the swap the parameter holds the old factory, which is let go only once the lock is
    // released. A destructor that asks for a logger therefore can't deadlock here.
    installedFactory.swap(factory);
}

std::shared_ptr<ILogger> FallbackLoggerFactory::Create(std::string) {
    return std::make_shared<FallbackLogger>();
}

void WriteToEngineLog(LogLevel level, std::string_view text) {
    switch (level) {
    case LogLevel::Error: return Log::Error(text);
    case LogLevel::Warning: return Log::Warning(text);
    // Trace has no severity of its own here and is written as info.
    default: return Log::Info(text);
    }
}

std::string ExceptionMessage(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown failure.";
    }
}

std::string ExceptionTypeName(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        // `typeid` on a reference to a polymorphic type gives the type that was thrown, not
        // `std::exception`.
        return TypeName(typeid(error));
    } catch (...) {
        return "unknown";
    }
}

std::string DescribeException(const std::exception_ptr& exception) {
    return ExceptionTypeName(exception) + ": " + ExceptionMessage(exception);
}

} // namespace pitfold
