#pragma once

#include "game/util/schedule/EventStartDateAndDuration.h"

/// What every timed feature asks of its schedule. Where no window answers, the result is the empty date.
namespace pitfold::MetaEventUtils {

/// `weekAppearance` is indexed by the ISO week itself, so its first entry is never read.
bool IsEventAvailable(DateTime currentTime, const std::vector<int>& weekAppearance, const EventSchedule& windows);

/// Of the window that is open at `time`. `eventId` is for the log.
DateTime GetEventStartTime(std::string_view eventId, DateTime time, const EventSchedule& windows);
DateTime GetEventEndTime(std::string_view eventId, DateTime time, const EventSchedule& windows);
DateTime GetNextEventStartTime(DateTime time, const EventSchedule& windows);
DateTime GetPreviousEventStartTime(DateTime time, const EventSchedule& windows);
/// When the window that opened last has last closed.
DateTime GetPreviousEventEndTime(DateTime time, const EventSchedule& windows);

/// Whether an entry made in the window that started at `entryStart` belongs to the occurrence of the window that starts
/// at `windowStart`. Entries name their window by its ISO week and its place in the week, which come round again a year
/// later; the starts tell the years apart.
bool IsSameOccurrence(DateTime entryStart, DateTime windowStart);

/// "1d 5h" or "05:03:09".
std::string Format(TimeSpan timeSpan);
/// What a countdown to `end` reads at `now`, as `Format` writes it: nothing while the end is the empty date, which is
/// an end not known yet, and zero once it has passed. Every label that counts down to an end goes through it.
std::string FormatTimeLeft(DateTime end, DateTime now);
/// For log lines: "1st", "2nd", "3rd", and "th" for every other number.
std::string GetOrdinal(int number);

} // namespace pitfold::MetaEventUtils
