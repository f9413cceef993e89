/*
 * Works out when an event's start and end reminders are due and drops those that come too late.
 * Each helper adds at most one notification and returns whether it did, which lets the
 * start-or-next variant try a second window only after the first has added nothing.
 */
#include "game/notifications/processors/NotificationProcessorUtils.h"

namespace pitfold::NotificationProcessorUtils {
namespace {

constexpr double HoursAfterStart = 2;
constexpr double DaysBeforeEnd = 1;

} // namespace

bool TryCreateEventStart(DateTime now, const std::string& notificationID, DateTime eventStart, bool isParticipating,
                         bool wasOnboarded, std::vector<Notification>& notifications) {
    if (eventStart.Kind() == DateTimeKind::Local) now = now.ToLocalTime();
    // The start itself is the limit, not the reminder two hours later: a call one hour after the
    // start adds nothing.
    if (isParticipating || wasOnboarded || now >= eventStart) return false;
    notifications.emplace_back(notificationID, eventStart.AddHours(HoursAfterStart));
    return true;
}

bool TryCreateEventStartOrNext(DateTime now, const std::string& notificationID, DateTime eventStart,
                               bool isParticipating, bool wasOnboarded, std::optional<DateTime> nextStart,
                               std::vector<Notification>& notifications) {
    if (TryCreateEventStart(now, notificationID, eventStart, isParticipating, wasOnboarded, notifications)) return true;
    return nextStart && TryCreateEventStart(now, notificationID, *nextStart, false, false, notifications);
}

bool TryCreateEventEnding(DateTime now, const std::string& notificationID, DateTime eventEndTime,
                          std::vector<Notification>& notifications) {
    if (eventEndTime == DateTime::MinValue()) return false;
    // Taking a day from such an early time would go below the smallest date, so it is logged and
    // refused before the subtraction.
    if (eventEndTime.Ticks() < TimeSpan::TicksPerDay) {
        Log::Error("Exception on event end notification. Now: {} End time: {} Exception: {}", now.ToString(),
                   eventEndTime.ToString(), "the end lies within the calendar's first day");
        return false;
    }
    const DateTime dayBefore = eventEndTime.AddDays(-DaysBeforeEnd);
    // For an end on Friday 12:00 the reminder is due Thursday 12:00; from that moment on it is too
    // late.
    if (now >= dayBefore) return false;
    notifications.emplace_back(notificationID, dayBefore);
    return true;
}

} // namespace pitfold::NotificationProcessorUtils
