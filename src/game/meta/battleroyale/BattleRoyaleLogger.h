#pragma once

#include "core/time/DateTime.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"

namespace pitfold {

/// One change of the run's win count, for the log.
struct ConsecutiveWinsUpdateLogParameters {
    int OldWins = 0;
    int NewWins = 0;
    BattleRoyaleState::Result Result = BattleRoyaleState::Result::None;
    std::string Reason;
};

/// The battle royale's lines in the log, each with the feature's prefix.
namespace BattleRoyaleLogger {

inline constexpr const char* LogPrefix = "[BattleRoyale]";

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogError(std::string_view message, const std::exception& error);
void LogLevelEvent(std::string_view eventType, DateTime eventTime, bool withinTimeWindow);
void LogTimeWindowInfo(DateTime startTime, DateTime endTime, DateTime currentTime);
void LogConsecutiveWinsUpdate(const ConsecutiveWinsUpdateLogParameters& parameters);

} // namespace BattleRoyaleLogger
} // namespace pitfold
