#pragma once

#include <string_view>
#include <utility>

#include "core/time/DateTime.h"

/// Windows that come back every week, written as "day_hour_duration" entries joined by "|": day 1 is this week's
/// Monday (0 the Sunday before, 8 the next Monday), the hour is added to that day's midnight UTC, and the window lasts
/// `duration` hours. "1_8_168" opens each Monday at 08:00 UTC for a week.
namespace pitfold::WeeklyWindows {

/// The window that holds `nowUtc`, else the next one to begin; else both ends at the minimum date-time. Throws
/// `std::invalid_argument` on a piece that is not a whole number, or a day beyond 0 to 8, an hour beyond the week or a
/// duration of more than a year.
std::pair<DateTime, DateTime> Find(std::string_view schedule, DateTime nowUtc);

} // namespace pitfold::WeeklyWindows
