/*
 * Writes login messages to the shared log, each prefixed with a fixed context and the current
 * pass's trace id.
 */
#include "game/backend/login/LoginSystemLogger.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "core/time/Clock.h"

namespace pitfold {

void LoginSystemLogger::SetNewTraceId() {
    // The trailing space is part of the id, so a message logged while the id is empty gets no
    // stray gap.
    TraceId = fmt::format("[{}] ", Clock::UtcNow().Ticks());
}

void LoginSystemLogger::Log(std::string_view message) {
    if (Environment::Current().IsDevelopment()) Log::Info("{}{}{}", Context, TraceId, message);
}

void LoginSystemLogger::LogInfo(std::string_view message) {
    Log::Info("{}{}{}", Context, TraceId, message);
}

void LoginSystemLogger::LogWarning(std::string_view message) {
    Log::Warning("{}{}{}", Context, TraceId, message);
}

void LoginSystemLogger::LogError(std::string_view message) {
    Log::Error("{}{}{}", Context, TraceId, message);
}

} // namespace pitfold
