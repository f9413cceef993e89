/*
 * Lets errors and the less common levels through to the engine log, and drops the rest.
 */
#include "game/startup/ProdLogger.h"

#include "core/Log.h"

namespace pitfold {

void ProdLogger::Log(LogLevel level, std::string_view message, const Object* context, std::exception_ptr exception) {
    if (level == LogLevel::Trace || level == LogLevel::Info || level == LogLevel::Warning) return;
    if (message.empty()) {
        // With no message to attach it to, the exception is logged by itself; with neither,
        // nothing is written.
        if (exception) Log::Exception(exception);
        return;
    }
    std::string text(message);
    if (exception) text += "\n" + DescribeException(exception);
    Log::Write(level == LogLevel::Error ? LogSeverity::Error : LogSeverity::Info, text);
}

} // namespace pitfold
