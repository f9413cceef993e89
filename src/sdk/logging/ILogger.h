#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "core/data/Enum.h"
#include "core/data/TypeRegistry.h"

namespace pitfold {

class Object;

enum class LogLevel { Trace = 0, Info = 1000, Warning = 2000, Error = 3000 };
ENUM_NAMES(LogLevel, Trace, Info, Warning, Error)

/// Safe on any thread, and never throws.
class ILogger {
public:
    virtual ~ILogger() = default;

    /// `context` and `exception` may be null.
    virtual void Log(LogLevel level, std::string_view message, const Object* context, std::exception_ptr exception) = 0;

    void LogTrace(std::string_view message) { Log(LogLevel::Trace, message, nullptr, nullptr); }
    void LogInfo(std::string_view message) { Log(LogLevel::Info, message, nullptr, nullptr); }
    void LogWarning(std::string_view message) { Log(LogLevel::Warning, message, nullptr, nullptr); }
    void LogError(std::string_view message) { Log(LogLevel::Error, message, nullptr, nullptr); }
    void LogError(std::exception_ptr exception, const Object* context = nullptr) {
        Log(LogLevel::Error, {}, context, std::move(exception));
    }
    void LogError(std::string_view message, std::exception_ptr exception) {
        Log(LogLevel::Error, message, nullptr, std::move(exception));
    }
    void LogError(std::string_view message, const std::exception& exception);
};

class ILoggerFactory {
public:
    virtual ~ILoggerFactory() = default;

    virtual std::shared_ptr<ILogger> Create(std::string category) = 0;
    std::shared_ptr<ILogger> Create(const std::type_info& userType) { return Create(TypeName(userType)); }
};

/// The process-wide source of loggers. A logger stays with the factory that made it.
class LoggerFactory {
public:
    static std::shared_ptr<ILoggerFactory> Instance();
    /// Null installs a `FallbackLoggerFactory`.
    static void SetInstance(std::shared_ptr<ILoggerFactory> factory);

    static std::shared_ptr<ILogger> Create(std::string category) { return Instance()->Create(std::move(category)); }
    static std::shared_ptr<ILogger> Create(const std::type_info& userType) { return Instance()->Create(userType); }
    template <class UserType>
    static std::shared_ptr<ILogger> Create() {
        return Create(typeid(UserType));
    }
};

/// Its loggers write straight to the engine log.
class FallbackLoggerFactory : public ILoggerFactory {
public:
    std::shared_ptr<ILogger> Create(std::string category) override;
};

/// Writes to the engine log at the severity that matches `level`.
void WriteToEngineLog(LogLevel level, std::string_view text);
/// What the exception says, or nothing for null.
std::string ExceptionMessage(const std::exception_ptr& exception);
std::string ExceptionTypeName(const std::exception_ptr& exception);
/// "Type: message"
std::string DescribeException(const std::exception_ptr& exception);

} // namespace pitfold
