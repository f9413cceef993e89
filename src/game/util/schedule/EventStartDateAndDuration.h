#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// A window that opens every week, in UTC. It includes its first minute and not its last; one of no length, or of a
/// week or more, is always open.
class EventStartDateAndDuration {
public:
    EventStartDateAndDuration() = default;
    EventStartDateAndDuration(DayOfWeek startDay, int startHour, int startMinute, int durationHours,
                              int durationMinutes);
    EventStartDateAndDuration(DayOfWeek startDay, int startHour, int durationHours, int durationMinutes);

    int64_t DurationMinutesTotal() const { return int64_t(DurationHours) * 60 + DurationMinutes; }
    DayOfWeek EndDay() const;
    int EndHour() const;
    int EndMinute() const;

    bool IsWithin(DayOfWeek day, int hour, int minute = 0) const;
    bool IsWithin(DateTime time) const { return IsWithin(time.DayOfWeek(), time.Hour(), time.Minute()); }
    /// "[Thursday at 12 for 72]"
    std::string ToString() const;

    void Describe(Fields& fields);
    bool operator==(const EventStartDateAndDuration&) const = default;

    DayOfWeek StartDay = DayOfWeek::Sunday;
    int StartHour = 0;
    int StartMinute = 0;
    int DurationHours = 0;
    int DurationMinutes = 0;

private:
    int EndMinuteOfWeek() const;
};

/// The end is worked out when asked for, so the one class serves both in configurations and in files.
using SerializableEventStartDateAndDuration = EventStartDateAndDuration;
using EventSchedule = std::vector<EventStartDateAndDuration>;

namespace EventStartDateAndDurationHelper {

/// Reads "DAY_START_DURATION|...", such as "4_12_72" or "1_8:30_1:45". Days run from 1, Monday, to 7 (or 0), Sunday.
/// Throws `std::invalid_argument`.
EventSchedule GetStartDatesAndDurations(std::string_view str);
/// The same, but empty, and logged, for an empty or malformed text.
EventSchedule ReadStartDatesAndDurations(std::string_view str);
inline EventSchedule GetSerializableStartDatesAndDurations(std::string_view str) {
    return GetStartDatesAndDurations(str);
}

/// -1 when there is none.
int GetActiveEventIndex(const EventSchedule& windows, DateTime time);
int GetClosestNextEventIndex(const EventSchedule& windows, DateTime targetTime);
int GetClosestPreviousEventIndex(const EventSchedule& windows, DateTime targetTime);

/// Strictly after the reference's minute, and at or before it. Both throw for a day or time that does not exist.
DateTime GetNextDayOfWeekAtTime(DateTime reference, DayOfWeek day, int hour, int minute);
DateTime GetPreviousDayOfWeekAtTime(DateTime now, DayOfWeek day, int hour, int minute);

} // namespace EventStartDateAndDurationHelper
} // namespace pitfold
