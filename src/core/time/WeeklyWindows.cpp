/*
 * Turns schedule entries into concrete dates around `nowUtc` and picks one window. Entries are
 * taken in order, and the first window that holds the moment is returned at once, so entries after
 * it are not even checked for errors. Windows still to come are collected, and the earliest start
 * wins.
 */
#include "core/time/WeeklyWindows.h"

#include "core/text/Text.h"

namespace pitfold::WeeklyWindows {

std::pair<DateTime, DateTime> Find(std::string_view schedule, DateTime nowUtc) {
    constexpr int DaysInWeek = 7;
    const DateTime today = nowUtc.Date();
    // Counts from Monday, although `DayOfWeek` has Sunday as 0: Sunday gives (0 + 6) % 7 = 6.
    const int daysSinceMonday = (int(nowUtc.DayOfWeek()) + DaysInWeek - 1) % DaysInWeek;
    // A window starts within its week and lasts at most a year: nothing that a schedule may rightly say lies beyond,
    // and within these the dates worked out from it cannot overflow.
    constexpr int HoursInWeek = 7 * 24;
    constexpr int HoursInYear = 366 * 24;
    const auto number = [](const std::string& piece, int lowest, int highest) {
        const std::optional<int> value = Text::ParseInt(piece);
        if (!value) throw std::invalid_argument("The schedule piece '" + piece + "' is not a whole number.");
        if (*value < lowest || *value > highest)
            throw std::invalid_argument(
                fmt::format("The schedule piece {} is not within {} to {}.", *value, lowest, highest));
        return *value;
    };

    std::vector<std::pair<DateTime, DateTime>> upcoming;
    for (const std::string& part : Text::Split(schedule, '|')) {
        const std::vector<std::string> pieces = Text::Split(part, '_');
        if (pieces.size() != 3) continue;
        const int day = number(pieces[0], 0, DaysInWeek + 1);
        const int hour = number(pieces[1], 0, HoursInWeek - 1);
        const int duration = number(pieces[2], 0, HoursInYear);
        const int thisWeek = day - 1 - daysSinceMonday;
        // Last week's window may still be open. With "1_8_168" on a Monday at 07:00, this week's
        // begins at 08:00, but the one from seven days ago runs until then.
        for (const int offset : {thisWeek, thisWeek - DaysInWeek}) {
            const DateTime start = today.AddDays(offset).AddHours(hour);
            const DateTime end = start.AddHours(duration);
            if (start <= nowUtc && nowUtc < end) return {start, end};
            // A window that ends after the moment without holding it must start later.
            if (end > nowUtc) upcoming.emplace_back(start, end);
        }
    }
    if (upcoming.empty()) return {DateTime::MinValue(), DateTime::MinValue()};
    return *std::ranges::min_element(upcoming, {}, &std::pair<DateTime, DateTime>::first);
}

} // namespace pitfold::WeeklyWindows
