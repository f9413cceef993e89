/*
 * Answers a feature's questions about its schedule in dates and countdown texts. Each query first
 * picks a window, the open one or the nearest by its start, and then turns that window's weekly
 * start or end into a date around the given time. A failed pick travels on as a null pointer and
 * ends as the empty date.
 */
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold::MetaEventUtils {

using namespace EventStartDateAndDurationHelper;

namespace {

const EventStartDateAndDuration* At(const EventSchedule& windows, int index) {
    // The pointer leads into the caller's schedule and is good only as long as that is left
    // unchanged.
    return index < 0 ? nullptr : &windows[size_t(index)];
}

const EventStartDateAndDuration* ActiveWindow(std::string_view eventId, DateTime time, const EventSchedule& windows) {
    const auto* window = At(windows, GetActiveEventIndex(windows, time));
    if (!window)
        Log::Error("Could not find start time for event \"{}\" because it is not available at {}. Returning default, "
                   "and something might be broken.",
                   eventId, time.ToString());
    return window;
}

DateTime LastStart(const EventStartDateAndDuration* window, DateTime time) {
    if (!window) return {};
    return GetPreviousDayOfWeekAtTime(time, window->StartDay, window->StartHour, window->StartMinute);
}

} // namespace

bool IsEventAvailable(DateTime currentTime, const std::vector<int>& weekAppearance, const EventSchedule& windows) {
    const auto week = size_t(currentTime.IsoWeek());
    // Weeks beyond the end of the list count as unavailable: a list of 53 entries ends with week
    // 52. The week is that of `currentTime`, not of the window's start.
    return week < weekAppearance.size() && weekAppearance[week] == 1 && GetActiveEventIndex(windows, currentTime) >= 0;
}

DateTime GetEventStartTime(std::string_view eventId, DateTime time, const EventSchedule& windows) {
    return LastStart(ActiveWindow(eventId, time, windows), time);
}

DateTime GetEventEndTime(std::string_view eventId, DateTime time, const EventSchedule& windows) {
    const auto* window = ActiveWindow(eventId, time, windows);
    if (!window) return {};
    // An open window shorter than a week closes at the next occurrence of its end: for Thursday
    // 12:00 for 72 hours, asked on Saturday, that is the coming Sunday at 12:00.
    return GetNextDayOfWeekAtTime(time, window->EndDay(), window->EndHour(), window->EndMinute());
}

DateTime GetNextEventStartTime(DateTime time, const EventSchedule& windows) {
    const auto* window = At(windows, GetClosestNextEventIndex(windows, time));
    if (!window) return {};
    return GetNextDayOfWeekAtTime(time, window->StartDay, window->StartHour, window->StartMinute);
}

DateTime GetPreviousEventStartTime(DateTime time, const EventSchedule& windows) {
    return LastStart(At(windows, GetClosestPreviousEventIndex(windows, time)), time);
}

DateTime GetPreviousEventEndTime(DateTime time, const EventSchedule& windows) {
    const auto* window = At(windows, GetClosestPreviousEventIndex(windows, time));
    if (!window) return {};
    // If that window is still open, this is the end of its occurrence a week earlier, which lies
    // before its latest start.
    return GetPreviousDayOfWeekAtTime(time, window->EndDay(), window->EndHour(), window->EndMinute());
}

std::string Format(TimeSpan timeSpan) {
    // The sign is dropped, so a negative span reads like a positive one.
    const TimeSpan length = timeSpan.Duration();
    if (length.Days() != 0) return fmt::format("{}d {}h", length.Days(), length.Hours());
    return fmt::format("{:02}:{:02}:{:02}", length.Hours(), length.Minutes(), length.Seconds());
}

std::string FormatTimeLeft(DateTime end, DateTime now) {
    if (end == DateTime()) return {};
    // Clamped before `Format` drops the sign, or the label would count up again after the end.
    return Format(std::max(end - now, TimeSpan()));
}

bool IsSameOccurrence(DateTime entryStart, DateTime windowStart) {
    constexpr double DaysInWeek = 7;
    // Successive starts of one window are exactly 7 days apart, so the comparison has to be
    // strict.
    return std::abs((windowStart - entryStart).TotalDays()) < DaysInWeek;
}

std::string GetOrdinal(int number) {
    switch (number) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return fmt::format("{}th", number);
    }
}

} // namespace pitfold::MetaEventUtils
