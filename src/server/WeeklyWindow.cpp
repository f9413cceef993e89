/*
 * Finds the running or next window of a weekly schedule. Entries are separated by "|" and read
 * day_start_length, with days counted from Sunday as 0. Both queries start from each entry's
 * latest start at or before `now`.
 */
#include "server/WeeklyWindow.h"

#include "core/text/Text.h"

namespace pitfold::server {
namespace {

constexpr int64_t MinutesPerDay = 24 * 60;
constexpr int64_t MinutesPerWeek = 7 * MinutesPerDay;

struct Entry {
    int64_t StartMinuteOfWeek;
    int64_t LengthMinutes;
};

// Takes hours or hours:minutes: "6:30" gives 390. Hours have no upper limit here, so a length of
// "144" gives 8640 minutes, six days.
std::optional<int64_t> Minutes(std::string_view text) {
    const std::vector<std::string> parts = Text::Split(text, ':');
    if (parts.empty() || parts.size() > 2) return std::nullopt;
    const std::optional<int> hours = Text::ParseInt(parts[0]);
    const std::optional<int> minutes = parts.size() == 2 ? Text::ParseInt(parts[1]) : 0;
    if (!hours || !minutes || *hours < 0 || *minutes < 0 || *minutes >= 60) return std::nullopt;
    return int64_t(*hours) * 60 + *minutes;
}

std::vector<Entry> Parse(std::string_view schedule) {
    std::vector<Entry> entries;
    for (const std::string& text : Text::Split(schedule, '|', Text::SplitOptions::TrimAndRemoveEmpty)) {
        const std::vector<std::string> pieces = Text::Split(text, '_');
        // One malformed entry voids the whole schedule.
        if (pieces.size() != 3) return {};
        const std::optional<int> day = Text::ParseInt(pieces[0]);
        const std::optional<int64_t> start = Minutes(pieces[1]);
        const std::optional<int64_t> length = Minutes(pieces[2]);
        if (!day || *day < 0 || *day > 7 || !start || *start >= MinutesPerDay || !length) return {};
        // Day 7 is Sunday too. An empty run is dropped, and the cap of a week keeps an entry's
        // runs from overlapping, so its latest start alone tells whether it is running.
        if (*length > 0) entries.push_back({(*day % 7) * MinutesPerDay + *start, std::min(*length, MinutesPerWeek)});
    }
    return entries;
}

int64_t MinuteOfWeek(DateTime time) {
    return int64_t(time.DayOfWeek()) * MinutesPerDay + time.Hour() * 60 + time.Minute();
}

/// The start of the entry's latest run at or before `now`.
DateTime LatestStart(const Entry& entry, DateTime now) {
    const DateTime minute = DateTime(now.Ticks() - now.Ticks() % TimeSpan::TicksPerMinute, DateTimeKind::Utc);
    // In C++ the remainder of a negative number is negative, hence the second step. On Sunday
    // 10:00 a Monday 00:00 entry gives 600 - 1440 = -840, which becomes 9240 minutes back.
    const int64_t since = ((MinuteOfWeek(now) - entry.StartMinuteOfWeek) % MinutesPerWeek + MinutesPerWeek) %
                          MinutesPerWeek;
    return minute.AddMinutes(-double(since));
}

} // namespace

std::optional<WeeklyWindow> WeeklyWindow::Running(std::string_view schedule, DateTime now) {
    std::optional<WeeklyWindow> running;
    for (const Entry& entry : Parse(schedule)) {
        const DateTime start = LatestStart(entry, now);
        const DateTime end = start.AddMinutes(double(entry.LengthMinutes));
        // The end is excluded. Of overlapping entries the one that began last wins.
        if (now < end && (!running || start > running->Start)) running = WeeklyWindow{start, end};
    }
    return running;
}

std::optional<WeeklyWindow> WeeklyWindow::Next(std::string_view schedule, DateTime now) {
    std::optional<WeeklyWindow> next;
    for (const Entry& entry : Parse(schedule)) {
        // A week after the latest start is strictly after `now`, even when a run starts at this
        // very minute.
        const DateTime start = LatestStart(entry, now).AddDays(7);
        const WeeklyWindow window{start, start.AddMinutes(double(entry.LengthMinutes))};
        if (!next || window.Start < next->Start) next = window;
    }
    return next;
}

} // namespace pitfold::server
