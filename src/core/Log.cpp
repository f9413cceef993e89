/*
 * Prints lines that reach the threshold to standard error and hands every line to the listeners,
 * unless a listener is writing it. One mutex guards the threshold, the listeners and the
 * `notifying` flag. Both forms of `Exception` end in `Write`, by way of `WriteFailure`.
 */
#include "core/Log.h"

#include <cstdio>

#include "core/async/TaskState.h"

namespace pitfold::Log {
namespace {

struct Sinks {
    // Recursive, because listeners are called with the lock held and may themselves log on that
    // thread.
    std::recursive_mutex mutex;
    std::vector<const Listener::Callback*> listeners;
    LogSeverity printThreshold = LogSeverity::Warning;
    bool notifying = false;
};

// Never destroyed: static destructors and straggling threads may still log.
Sinks& TheSinks() {
    static Sinks& sinks = *new Sinks;
    return sinks;
}

void WriteFailure(std::string_view what, std::string_view context) {
    if (context.empty()) return Write(LogSeverity::Error, what);
    Write(LogSeverity::Error,
          context.ends_with('\n') ? fmt::format("{}{}", context, what) : fmt::format("{}: {}", context, what));
}

} // namespace

void Write(LogSeverity severity, std::string_view text) {
    static constexpr const char* Prefixes[] = {"info", "warning", "error"};
    Sinks& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    if (severity >= sinks.printThreshold)
        std::fprintf(stderr, "%s: %.*s\n", Prefixes[int(severity)], int(text.size()), text.data());
    // Set only when a listener, or the logging of its exception, has come back here on the same
    // thread. That line is printed but not handed out, or the listeners would call themselves
    // without end.
    if (std::exchange(sinks.notifying, true)) return;
    // Goes by index, since a listener that registers another may make the vector move its
    // elements.
    for (size_t i = 0; i < sinks.listeners.size(); ++i)
        Guarded([&] { (*sinks.listeners[i])(severity, text); });
    sinks.notifying = false;
}

void WriteFormatted(LogSeverity severity, fmt::string_view pattern, fmt::format_args arguments) {
    Write(severity, fmt::vformat(pattern, arguments));
}

void Exception(const std::exception& error, std::string_view context) {
    if (!dynamic_cast<const TaskCancelled*>(&error)) WriteFailure(error.what(), context);
}

void Exception(const std::exception_ptr& error, std::string_view context) {
    // Rethrowing a null pointer is undefined, so it is turned away first.
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        Exception(known, context);
    } catch (...) {
        WriteFailure("an unknown failure", context);
    }
}

void SetPrintThreshold(LogSeverity severity) {
    std::lock_guard lock(TheSinks().mutex);
    TheSinks().printThreshold = severity;
}

Listener::Listener(Callback callback) : _callback(std::move(callback)) {
    std::lock_guard lock(TheSinks().mutex);
    TheSinks().listeners.push_back(&_callback);
}

Listener::~Listener() {
    // Waits until a line being handed out on another thread is done, so the callback is not
    // destroyed in the middle of its call.
    std::lock_guard lock(TheSinks().mutex);
    std::erase(TheSinks().listeners, &_callback);
}

} // namespace pitfold::Log
