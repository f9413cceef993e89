#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <fmt/core.h>

namespace pitfold {

enum class LogSeverity { Info, Warning, Error };

/// The engine log. Safe on any thread. A text with no arguments is written as it is, braces and all.
namespace Log {

void Write(LogSeverity severity, std::string_view text);
void WriteFormatted(LogSeverity severity, fmt::string_view pattern, fmt::format_args arguments);

inline void Info(std::string_view text) {
    Write(LogSeverity::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogSeverity::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogSeverity::Error, text);
}

template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> pattern, const First& first, const Rest&... rest) {
    WriteFormatted(LogSeverity::Info, pattern, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> pattern, const First& first, const Rest&... rest) {
    WriteFormatted(LogSeverity::Warning, pattern, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> pattern, const First& first, const Rest&... rest) {
    WriteFormatted(LogSeverity::Error, pattern, fmt::make_format_args(first, rest...));
}

/// Logs a failure as an error, after `context` and ": ", or right after a `context` that ends in a line break.
/// A cancellation is not a failure, and is not logged.
void Exception(const std::exception& error, std::string_view context = {});
void Exception(const std::exception_ptr& error, std::string_view context = {});

/// Runs `call` and logs whatever it throws: the boundary around callbacks.
template <class Call>
void Guarded(Call&& call, std::string_view context = {}) {
    try {
        call();
    } catch (...) {
        Exception(std::current_exception(), context);
    }
}

/// Lines below this severity are not printed to standard error. Listeners get every line.
void SetPrintThreshold(LogSeverity severity);

/// Receives every line for as long as it exists, on the thread that wrote it. Lines it writes itself do not come back.
class Listener {
public:
    using Callback = std::function<void(LogSeverity, std::string_view)>;

    explicit Listener(Callback callback);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    Callback _callback;
};

} // namespace Log
} // namespace pitfold
