/*
 * Formats time spans for display. The readable timer picks a localised text by the largest unit
 * that is not zero, while the countdown prints bare digits. Both raise a negative span to zero
 * first, so no part of it can come out negative.
 */
#include "game/util/TimeSpanUtils.h"

#include "engine/ui/text/Strings.h"

namespace pitfold::TimeSpanUtils {
namespace {

const LocalizedString DateHoursAndMinutes{"@date_hours_and_minutes"};
const LocalizedString DateDaysAndHours{"@date_days_and_hours"};
const LocalizedString DateMinutesAndSeconds{"@date_minutes_and_seconds"};
const LocalizedString DateSeconds{"@date_seconds"};

} // namespace

std::string ToReadableTimerString(TimeSpan duration) {
    const TimeSpan left = std::max(duration, TimeSpan::Zero());
    if (left.Days() >= 1) return DateDaysAndHours.Format(left.Days(), left.Hours());
    if (left.Hours() >= 1) return DateHoursAndMinutes.Format(left.Hours(), left.Minutes());
    if (left.Minutes() >= 1) return DateMinutesAndSeconds.Format(left.Minutes(), left.Seconds());
    return DateSeconds.Format(left.Seconds());
}

std::string ToRewardMinutesString(int minutes, int hoursAbove) {
    // `hoursAbove` is compared with minutes, and the division drops what is over a whole hour:
    // with 60, 60 gives "60mn" and 150 gives "2h".
    return minutes > hoursAbove ? fmt::format("{}h", minutes / 60) : fmt::format("{}mn", minutes);
}

std::string ToCountdownTimerString(TimeSpan duration) {
    const TimeSpan left = std::max(duration, TimeSpan::Zero());
    // Counts all the hours, as `Hours` leaves out those that make up whole days.
    const int64_t hours = left.Ticks() / TimeSpan::TicksPerHour;
    if (hours < 1) return fmt::format("{:02}:{:02}", left.Minutes(), left.Seconds());
    return fmt::format("{:02}:{:02}:{:02}", hours, left.Minutes(), left.Seconds());
}

} // namespace pitfold::TimeSpanUtils
