#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

namespace BotAnalyticsHelper {

inline constexpr int WantedRanks[] = {1, 2, 3, 4, 5, 10};

/// The scores at `WantedRanks`, with 0 for the player's own place and for places that nobody holds; empty when there
/// are no scores. `playerRankIndex` counts from 0.
std::vector<int> GetBotsPoints(int playerRankIndex, const std::vector<int>& botScores);

} // namespace BotAnalyticsHelper

namespace HoursGapHelper {

/// To two decimals; -1 without an end time, or when the star tournament does not exist.
float GetHoursSinceLastEventEndTime(std::optional<DateTime> previousEndTime);
/// Since this week's start at that UTC day and hour: in whole hours, and to two decimals.
float GetHoursGap(int dayOfWeekStart, int hourStart);
float GetHoursAndMinutesGap(int dayOfWeekStart, int hourStart);

} // namespace HoursGapHelper
} // namespace pitfold
