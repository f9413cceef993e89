/*
 * Turns schedule texts into weekly windows and answers which window is open, opens next or opened
 * last. The calculations place a day and time as a minute of the week, counted from Sunday 00:00,
 * and wrap differences into one week, so that a window may run over the end of Saturday. The
 * searches return an index into the schedule, and the two functions at the end turn a weekly
 * moment back into a date.
 */
#include "game/util/schedule/EventStartDateAndDuration.h"

#include "core/Log.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int MinutesPerWeek = 7 * MinutesPerDay;

// Sunday is day 0, so Thursday at 12:00 is 4 * 1440 + 720 = 6480.
int64_t MinuteOfWeek(DayOfWeek day, int64_t hour, int64_t minute) {
    return int64_t(day) * MinutesPerDay + hour * 60 + minute;
}

int WrapIntoWeek(int64_t minutes) {
    // `%` keeps the sign of a negative number, hence the second round: -60 becomes 10020, which is
    // Saturday at 23:00.
    return int((minutes % MinutesPerWeek + MinutesPerWeek) % MinutesPerWeek);
}

bool IsTimeOfDay(int hour, int minute) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

std::string HoursText(int hours, int minutes) {
    return minutes > 0 ? fmt::format("{}:{:02}", hours, minutes) : fmt::to_string(hours);
}

// "8:30" gives 8 and 30, and "12" gives 12 and 0. Ranges are left to the caller, because a
// duration may well exceed 24 hours.
std::pair<int, int> ParseHourAndMinute(std::string_view token) {
    const std::vector<std::string> parts = Text::Split(token, ':');
    if (parts.size() > 2) throw std::invalid_argument("Invalid hour:minute token");
    const std::optional<int> hour = Text::ParseInt(parts[0]);
    const std::optional<int> minute = parts.size() == 2 ? Text::ParseInt(parts[1]) : 0;
    if (!hour || !minute) throw std::invalid_argument(fmt::format("\"{}\" is not a time.", token));
    return {*hour, *minute};
}

EventStartDateAndDuration ParseSingle(std::string_view entry) {
    const std::vector<std::string> pieces = Text::Split(entry, '_');
    if (pieces.size() != 3) throw std::invalid_argument("Invalid StartDateAndDuration format");
    if (pieces[0].size() != 1 || pieces[0] < "0" || pieces[0] > "7") throw std::invalid_argument("Invalid day");
    // Both 0 and 7 become Sunday.
    const auto day = DayOfWeek((pieces[0][0] - '0') % 7);

    const auto [hour, minute] = ParseHourAndMinute(pieces[1]);
    if (!IsTimeOfDay(hour, minute)) throw std::invalid_argument("Invalid hour:minute token");

    const auto [hours, minutes] = ParseHourAndMinute(pieces[2]);
    // Added up in 64 bits, so that a huge number of hours is rejected below instead of
    // overflowing.
    const int64_t duration = int64_t(hours) * 60 + minutes;
    if (!std::in_range<int>(duration)) throw std::invalid_argument("The duration is too long.");
    // Splitting the total again gives equal durations equal fields: "1:90" is 150 minutes and is
    // kept as 2 hours 30, so it compares equal to "2:30".
    return {day, hour, minute, int(duration / 60), int(duration % 60)};
}

// `gap` measures how far a window is from the moment asked about. On a tie the earlier window in
// the list wins, and an empty list gives -1.
template <class Gap>
int IndexOfSmallest(const EventSchedule& windows, Gap gap) {
    return windows.empty() ? -1 : int(std::ranges::min_element(windows, {}, gap) - windows.begin());
}

} // namespace

EventStartDateAndDuration::EventStartDateAndDuration(DayOfWeek startDay, int startHour, int startMinute,
                                                     int durationHours, int durationMinutes)
    : StartDay(startDay),
      StartHour(startHour),
      StartMinute(startMinute),
      DurationHours(durationHours),
      DurationMinutes(durationMinutes) {}

EventStartDateAndDuration::EventStartDateAndDuration(DayOfWeek startDay, int startHour, int durationHours,
                                                     int durationMinutes)
    : EventStartDateAndDuration(startDay, startHour, 0, durationHours, durationMinutes) {}

void EventStartDateAndDuration::Describe(Fields& fields) {
    fields("StartDay", StartDay);
    fields("StartHour", StartHour);
    fields("StartMinute", StartMinute);
    fields("DurationHours", DurationHours);
    fields("DurationMinutes", DurationMinutes);
}

int EventStartDateAndDuration::EndMinuteOfWeek() const {
    // Thursday at 12:00 for 72 hours is 6480 + 4320 = 10800, which wraps to 720: Sunday at 12:00.
    return WrapIntoWeek(MinuteOfWeek(StartDay, StartHour, StartMinute) + DurationMinutesTotal());
}

DayOfWeek EventStartDateAndDuration::EndDay() const {
    return DayOfWeek(EndMinuteOfWeek() / MinutesPerDay);
}

int EventStartDateAndDuration::EndHour() const {
    return EndMinuteOfWeek() % MinutesPerDay / 60;
}

int EventStartDateAndDuration::EndMinute() const {
    return EndMinuteOfWeek() % 60;
}

bool EventStartDateAndDuration::IsWithin(DayOfWeek day, int hour, int minute) const {
    const int length = WrapIntoWeek(DurationMinutesTotal());
    // Whole weeks wrap to a length of 0, which the comparison below would never let through. The
    // second test catches the lengths over a week that leave a remainder.
    if (length == 0 || DurationMinutesTotal() >= MinutesPerWeek) return true;
    // Compares the minutes since the last opening with the length. For Saturday 22:00 for 4 hours,
    // Sunday 01:00 is 60 - 9960, wrapped to 180, which is below 240 and so inside; 02:00 gives 240
    // and is outside.
    return WrapIntoWeek(MinuteOfWeek(day, hour, minute) - MinuteOfWeek(StartDay, StartHour, StartMinute)) < length;
}

std::string EventStartDateAndDuration::ToString() const {
    return fmt::format("[{} at {} for {}]", EnumName(StartDay), HoursText(StartHour, StartMinute),
                       HoursText(DurationHours, DurationMinutes));
}

namespace EventStartDateAndDurationHelper {

EventSchedule GetStartDatesAndDurations(std::string_view str) {
    if (Text::IsBlank(str)) throw std::invalid_argument("StartDateAndDuration is empty.");
    EventSchedule windows;
    // Empty entries are dropped, so a trailing "|" does no harm, but one malformed entry throws
    // for the whole text.
    for (const std::string& entry : Text::Split(str, '|', Text::SplitOptions::RemoveEmpty))
        windows.push_back(ParseSingle(entry));
    return windows;
}

EventSchedule ReadStartDatesAndDurations(std::string_view str) {
    EventSchedule windows;
    // The assignment happens only after the whole text has been read, so a malformed entry leaves
    // no partial schedule behind.
    if (!str.empty()) Log::Guarded([&] { windows = GetStartDatesAndDurations(str); });
    return windows;
}

int GetActiveEventIndex(const EventSchedule& windows, DateTime time) {
    // Where windows overlap, the first in the list is taken, not the one that opened last.
    const auto active = std::ranges::find_if(windows, [time](const auto& window) { return window.IsWithin(time); });
    return active == windows.end() ? -1 : int(active - windows.begin());
}

int GetClosestNextEventIndex(const EventSchedule& windows, DateTime targetTime) {
    return IndexOfSmallest(windows, [targetTime](const EventStartDateAndDuration& window) {
        return GetNextDayOfWeekAtTime(targetTime, window.StartDay, window.StartHour, window.StartMinute) - targetTime;
    });
}

int GetClosestPreviousEventIndex(const EventSchedule& windows, DateTime targetTime) {
    return IndexOfSmallest(windows, [targetTime](const EventStartDateAndDuration& window) {
        return targetTime -
               GetPreviousDayOfWeekAtTime(targetTime, window.StartDay, window.StartHour, window.StartMinute);
    });
}

DateTime GetNextDayOfWeekAtTime(DateTime reference, DayOfWeek day, int hour, int minute) {
    // A window that opens in the very minute of `reference` counts as previous, so its next
    // opening is a full week later.
    return GetPreviousDayOfWeekAtTime(reference, day, hour, minute).AddDays(7);
}

DateTime GetPreviousDayOfWeekAtTime(DateTime now, DayOfWeek day, int hour, int minute) {
    if (day < DayOfWeek::Sunday || day > DayOfWeek::Saturday || !IsTimeOfDay(hour, minute))
        throw std::out_of_range(fmt::format("There is no day {} at {}:{}.", int(day), hour, minute));
    const int minutesAgo =
        WrapIntoWeek(MinuteOfWeek(now.DayOfWeek(), now.Hour(), now.Minute()) - MinuteOfWeek(day, hour, minute));
    // The minutes may go negative, which leads back into earlier days. From Monday 08:15 to Sunday
    // 23:00 is 555 minutes, so 8 hours and -540 minutes are added to Monday's midnight. Seconds
    // are dropped, so the result falls on a whole minute.
    return now.Date() + TimeSpan(now.Hour(), now.Minute() - minutesAgo, 0);
}

} // namespace EventStartDateAndDurationHelper
} // namespace pitfold
