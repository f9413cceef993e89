/*
 * Formats the battle royale's log lines and passes them to the core log, each opening with the
 * feature's tag. The event lines print times through one shared helper, and the window line works
 * out for itself whether the current time is inside.
 */
#include "game/meta/battleroyale/BattleRoyaleLogger.h"

#include "core/Log.h"

namespace pitfold::BattleRoyaleLogger {
namespace {

// Prints the time of day without the date, so two times exactly one day apart look the same in the
// log.
std::string Clock(DateTime time) {
    return time.ToString("HH:mm:ss");
}

} // namespace

void Log(std::string_view message) {
    Log::Info("{} {}", LogPrefix, message);
}

void LogWarning(std::string_view message) {
    Log::Warning("[BattleRoyale] WARNING: {}", message);
}

void LogError(std::string_view message) {
    Log::Error("[BattleRoyale] ERROR: {}", message);
}

void LogError(std::string_view message, const std::exception& error) {
    Log::Error("[BattleRoyale] ERROR: {} - {}", message, error.what());
}

void LogLevelEvent(std::string_view eventType, DateTime eventTime, bool withinTimeWindow) {
    Log::Info("{} Level Event: {} at {} (WithinTime: {})", LogPrefix, eventType, Clock(eventTime),
              withinTimeWindow ? "True" : "False");
}

void LogTimeWindowInfo(DateTime startTime, DateTime endTime, DateTime currentTime) {
    // Both ends count as inside: a window of 10:00 to 18:00 still logs True at 18:00:00.
    const bool within = startTime <= currentTime && currentTime <= endTime;
    Log::Info("{} Time Window: {} - {}, Current: {} (Within: {})", LogPrefix, Clock(startTime), Clock(endTime),
              Clock(currentTime), within ? "True" : "False");
}

void LogConsecutiveWinsUpdate(const ConsecutiveWinsUpdateLogParameters& parameters) {
    Log::Info("{} Consecutive Wins Update: {} \u2192 {} (Result: {}, Reason: {})", LogPrefix, parameters.OldWins,
              parameters.NewWins, EnumName(parameters.Result), parameters.Reason);
}

} // namespace pitfold::BattleRoyaleLogger
