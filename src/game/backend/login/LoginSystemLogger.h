#pragma once

#include <string>
#include <string_view>

namespace pitfold {

/// The login system's log. All lines and events of one login pass share a trace id.
class LoginSystemLogger {
public:
    static constexpr const char* Context = "[LoginSystem]::";
    /// Empty between passes.
    static inline std::string TraceId;

    static void SetNewTraceId();
    static void ClearTraceId() { TraceId.clear(); }

    /// Silent in production.
    static void Log(std::string_view message);
    /// Also in production.
    static void LogInfo(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace pitfold
