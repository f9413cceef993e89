#include "core/time/WeeklyWindows.h"

#include "core/text/Text.h"

namespace pitfold::WeeklyWindows {

std::pair<DateTime, DateTime> Find(std::string_view schedule, DateTime nowUtc) {
    constexpr int DaysInWeek = 7;
    const DateTime today = nowUtc.Date();
    const int daysSinceMonday = (int(nowUtc.DayOfWeek()) + DaysInWeek - 1) % DaysInWeek;
    const auto number = [](const std::string& piece) {
        const std::optional<int> value = Text::ParseInt(piece);
        if (!value) throw std::invalid_argument("The schedule piece '" + piece + "' is not a whole number.");
        return *value;
    };

    std::vector<std::pair<DateTime, DateTime>> upcoming;
    for (const std::string& part : Text::Split(schedule, '|')) {
        const std::vector<std::string> pieces = Text::Split(part, '_');
        if (pieces.size() != 3) continue;
        const int day = number(pieces[0]);
        const int hour = number(pieces[1]);
        const int duration = number(pieces[2]);
        const int thisWeek = day - 1 - daysSinceMonday;
        for (const int offset : {thisWeek, thisWeek - DaysInWeek}) {
            const DateTime start = today.AddDays(offset).AddHours(hour);
            const DateTime end = start.AddHours(duration);
            if (start <= nowUtc && nowUtc < end) return {start, end};
            if (end > nowUtc) upcoming.emplace_back(start, end);
        }
    }
    if (upcoming.empty()) return {DateTime::MinValue(), DateTime::MinValue()};
    return *std::ranges::min_element(upcoming, {}, &std::pair<DateTime, DateTime>::first);
}

} // namespace pitfold::WeeklyWindows
