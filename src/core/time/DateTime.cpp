/*
 * Converts between a count of 100 ns ticks and the calendar, text, Unix and packed forms of a
 * date. Text is scanned into `Parts`, which checks that the date exists before it becomes a
 * `DateTime`; the constructor from year, month and day uses the same check. Writing runs the other
 * way: a standard pattern is expanded first, then `PartText` supplies the text for a run of
 * letters. Conversions between local time and UTC ask `Clock::UtcOffset`, so they depend on the
 * zone in force there.
 */
#include "core/time/DateTime.h"

#include <ostream>

#include "core/time/Clock.h"
#include "core/time/TimeScanner.h"

namespace pitfold {
namespace {

namespace chrono = std::chrono;

constexpr int MaxYear = 9999;
constexpr int64_t UnixEpochDay = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
// `MaxTicks` is below 2^62, so ticks leave the top two bits free for the kind.
constexpr int KindShift = 62;
constexpr uint64_t TicksMask = (uint64_t{1} << KindShift) - 1;
constexpr std::string_view DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};

// Ticks count from the first day of year 1 and chrono from 1970, so the 719,162 days between them
// are taken off.
chrono::year_month_day CivilDate(int64_t ticks) {
    return chrono::sys_days(chrono::days(ticks / TimeSpan::TicksPerDay - UnixEpochDay));
}

/// A date and time as they are read, before anyone has checked them.
struct Parts {
    // The constructor of `DateTime` fills these six by position, so their order matters. The
    // defaults stand for whatever a text or pattern leaves out.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool isUtc = false;
    std::optional<TimeSpan> offset;

    bool Exists() const {
        // The month is tested before `DaysInMonth` is called, as that throws outside 1 to 12.
        return year >= 1 && year <= MaxYear && month >= 1 && month <= 12 && day >= 1 &&
               day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
               second >= 0 && second < 60;
    }

    int64_t Ticks() const {
        const chrono::sys_days date = chrono::year(year) / month / day;
        return (date.time_since_epoch().count() + UnixEpochDay) * TimeSpan::TicksPerDay +
               TimeSpan(hour, minute, second).Ticks() + fraction;
    }

    std::optional<DateTime> ToDateTime() const {
        if (!Exists()) return {};
        // Subtracting the offset gives UTC: 14:05 at +02:00 is 12:05 UTC, which then moves to the
        // device's own zone.
        if (offset) return (DateTime(Ticks(), DateTimeKind::Utc) - *offset).ToLocalTime();
        return DateTime(Ticks(), isUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }
};

bool ReadDate(TimeScanner& scanner, Parts& parts) {
    // Four leading digits select the ISO order. The other order counts on a failed `Number`
    // leaving the scanner where it was.
    if (scanner.Number(4, 4, parts.year))
        return scanner.Take('-') && scanner.Number(1, 2, parts.month) && scanner.Take('-') &&
               scanner.Number(1, 2, parts.day);
    return scanner.Number(1, 2, parts.month) && scanner.Take('/') && scanner.Number(1, 2, parts.day) &&
           scanner.Take('/') && scanner.Number(4, 4, parts.year);
}

bool ReadTime(TimeScanner& scanner, Parts& parts) {
    if (!scanner.Number(1, 2, parts.hour) || !scanner.Take(':') || !scanner.Number(2, 2, parts.minute)) return false;
    if (scanner.Take(':') && !scanner.Number(2, 2, parts.second)) return false;
    if (scanner.Take('.') && !scanner.Fraction(parts.fraction)) return false;
    // The suffix is taken before the hour is tested; the other way round, "9:05 AM" would leave it
    // unread and fail at the end of the text. 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (scanner.Take(" AM") && parts.hour == 12) parts.hour = 0;
    if (scanner.Take(" PM") && parts.hour < 12) parts.hour += 12;
    return true;
}

bool ReadZone(TimeScanner& scanner, Parts& parts) {
    constexpr int maxOffsetHours = 14;
    parts.isUtc = scanner.Take('Z');
    if (parts.isUtc) return true;
    const bool isBehind = scanner.Take('-');
    if (!isBehind && !scanner.Take('+')) return true;
    int hours = 0, minutes = 0;
    if (!scanner.Number(2, 2, hours)) return false;
    const bool needsMinutes = scanner.Take(':');
    // Minutes may be missing only when no colon announced them, so "+02", "+0200" and "+02:00" all
    // pass but "+02:" does not.
    if (!scanner.Number(2, 2, minutes) && needsMinutes) return false;
    // The sign applies to the whole span, so "-05:30" is 330 minutes behind. `Exists` does not
    // look at the offset, hence the range check below.
    parts.offset = TimeSpan(hours, minutes, 0) * (isBehind ? -1 : 1);
    return hours <= maxOffsetHours && minutes < 60;
}

std::optional<Parts> ReadParts(std::string_view text) {
    TimeScanner scanner(text);
    Parts parts;
    if (!ReadDate(scanner, parts)) return {};
    if ((scanner.Take('T') || scanner.Take(' ')) && !ReadTime(scanner, parts)) return {};
    // The zone is read even after a bare date. Checking `Exists` here lets `TryParseUtc` go
    // straight to `Ticks`.
    if (!ReadZone(scanner, parts) || !scanner.AtEnd() || !parts.Exists()) return {};
    return parts;
}

std::string OffsetText(DateTime time) {
    // Subtraction ignores the kinds, so the difference between the two readings of one moment is
    // the offset itself.
    const TimeSpan offset = time - time.ToUniversalTime();
    return (offset < TimeSpan::Zero() ? "-" : "+") + offset.ToString("hh:mm");
}

// March comes out as "3", "03", "Mar" or "March" for a count of one to four.
std::string NumberOrName(int number, std::string_view name, size_t count) {
    if (count <= 2) return fmt::format("{:0{}}", number, count);
    return std::string(count == 3 ? name.substr(0, 3) : name);
}

std::optional<std::string> PartText(DateTime time, char letter, size_t count) {
    const auto padded = [count](int number) { return fmt::format("{:0{}}", number, count); };
    switch (letter) {
    case 'y': return padded(count <= 2 ? time.Year() % 100 : time.Year());
    case 'M': return NumberOrName(time.Month(), MonthNames[time.Month() - 1], count);
    case 'd': return NumberOrName(time.Day(), DayNames[int(time.DayOfWeek())], count);
    case 'H': return padded(time.Hour());
    // Maps 0 to 12, 12 to 12 and 13 to 1.
    case 'h': return padded((time.Hour() + 11) % 12 + 1);
    case 'm': return padded(time.Minute());
    case 's': return padded(time.Second());
    case 'f': return time.TimeOfDay().ToString(std::string(count, 'f'));
    case 'F': {
        const std::string digits = time.TimeOfDay().ToString(std::string(count, 'f'));
        // With nothing but zeros the search gives `npos`, and adding 1 wraps it to 0, which leaves
        // empty text.
        return digits.substr(0, digits.find_last_not_of('0') + 1);
    }
    case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, count);
    case 'z': return OffsetText(time).substr(0, count < 3 ? 3 : std::string::npos);
    case 'K':
        if (time.Kind() == DateTimeKind::Local) return OffsetText(time);
        return time.Kind() == DateTimeKind::Utc ? "Z" : "";
    default: return {};
    }
}

// "u" and "r" only write a zone mark and convert nothing, so the mark is true only of a UTC value.
std::string_view ExpandStandardPattern(std::string_view pattern) {
    if (pattern.empty()) return "MM/dd/yyyy HH:mm:ss";
    if (pattern == "o" || pattern == "O") return "yyyy-MM-ddTHH:mm:ss.fffffffK";
    if (pattern == "s") return "yyyy-MM-ddTHH:mm:ss";
    if (pattern == "u") return "yyyy-MM-dd HH:mm:ssZ";
    if (pattern == "r" || pattern == "R") return "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
    return pattern;
}

/// An ISO week belongs to the year of its Thursday.
DateTime ThursdayOfWeek(DateTime time) {
    // Renumbers the days from Monday as 0 to Sunday as 6, so a Sunday goes back three days and a
    // Monday forward three.
    const int daysSinceMonday = (int(time.DayOfWeek()) + 6) % 7;
    return time.AddDays(3 - daysSinceMonday);
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    const Parts parts{year, month, day, hour, minute, second};
    if (!parts.Exists())
        throw std::out_of_range(
            fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02} does not exist.", year, month, day, hour, minute, second));
    _ticks = parts.Ticks();
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second, DateTimeKind::Utc};
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return UnixEpoch().AddSeconds(double(seconds));
}
DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return UnixEpoch().AddMilliseconds(double(milliseconds));
}

DateTime DateTime::FromBinary(int64_t packed) {
    const auto ticks = int64_t(uint64_t(packed) & TicksMask);
    // `Local` is 2, which sets the sign bit, so a negative number means a local value stored as
    // its UTC ticks.
    if (packed < 0) return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    return DateTime(ticks, DateTimeKind(packed >> KindShift));
}

int64_t DateTime::ToBinary() const {
    const int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    return int64_t(uint64_t(_kind) << KindShift | uint64_t(ticks));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::optional<Parts> parts = ReadParts(text);
    return parts ? parts->ToDateTime() : std::nullopt;
}

std::optional<DateTime> DateTime::TryParseUtc(std::string_view text) {
    const std::optional<Parts> parts = ReadParts(text);
    if (!parts) return {};
    // Never passes through local time, so the result does not depend on the device's zone.
    return DateTime(parts->Ticks(), DateTimeKind::Utc) - parts->offset.value_or(TimeSpan());
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    TimeScanner scanner(text);
    Parts parts;
    pattern = ExpandStandardPattern(pattern);
    while (!pattern.empty()) {
        const char letter = pattern.front();
        const size_t count = std::min(pattern.find_first_not_of(letter), pattern.size());
        // The run's length is the fewest digits allowed: "M" reads "3" or "03", while "MM" needs
        // two.
        const auto read = [&](int& part) { return scanner.Number(count, letter == 'y' ? 4 : 2, part); };
        bool matches = true;
        switch (letter) {
        case 'y': matches = read(parts.year); break;
        case 'M': matches = read(parts.month); break;
        case 'd': matches = read(parts.day); break;
        case 'H': matches = read(parts.hour); break;
        case 'm': matches = read(parts.minute); break;
        case 's': matches = read(parts.second); break;
        case 'f': matches = scanner.Fraction(parts.fraction); break;
        case 'K': matches = ReadZone(scanner, parts); break;
        case '\'':
        case '\\': break;
        default: matches = scanner.Take(pattern.substr(0, count));
        }
        if (!matches) return {};
        pattern.remove_prefix(count);
    }
    // Text left over is a mismatch. Ranges are checked only now, by `ToDateTime`; "14:05" under
    // "HH:mm" gives that time on the first day of year 1.
    return scanner.AtEnd() ? parts.ToDateTime() : std::nullopt;
}

DateTime DateTime::Parse(std::string_view text) {
    if (const std::optional<DateTime> parsed = TryParse(text)) return *parsed;
    throw std::invalid_argument(fmt::format("\"{}\" is not a date.", text));
}

bool DateTime::IsLeapYear(int year) {
    return chrono::year(year).is_leap();
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range(fmt::format("There is no month {}.", month));
    return int(unsigned((chrono::year(year) / month / chrono::last).day()));
}

int DateTime::Year() const {
    return int(CivilDate(_ticks).year());
}
int DateTime::Month() const {
    return int(unsigned(CivilDate(_ticks).month()));
}
int DateTime::Day() const {
    return int(unsigned(CivilDate(_ticks).day()));
}
DayOfWeek DateTime::DayOfWeek() const {
    // Day 0 was a Monday, which is 1 in the enumeration.
    return pitfold::DayOfWeek((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}
int DateTime::IsoWeek() const {
    // Friday 1 January 2021 has its Thursday on 31 December 2020, day 366, so it is in week 365 /
    // 7 + 1 = 53 of 2020.
    return (ThursdayOfWeek(*this).DayOfYear() - 1) / 7 + 1;
}
int DateTime::IsoWeekYear() const {
    return ThursdayOfWeek(*this).Year();
}

DateTime DateTime::AddMonths(int months) const {
    // Months counted from year 0, in 64 bits so that no `months` can overflow. 31 January 2025
    // plus one gives 24301, hence year 2025 and month 2, and the day is cut to 28.
    const int64_t index = int64_t{Year()} * 12 + (Month() - 1) + months;
    if (index < 12) return MinValue().WithKind(_kind);
    if (index / 12 > MaxYear) return MaxValue().WithKind(_kind);
    const int year = int(index / 12);
    const int month = int(index % 12) + 1;
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month)), 0, 0, 0, _kind) + TimeOfDay();
}

DateTime DateTime::AddYears(int years) const {
    // Clamping first keeps the product within `int`, and 9999 years still reach past either end of
    // the range.
    return AddMonths(Math::Clamp(years, -MaxYear, MaxYear) * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC moment that is being looked for, so a first guess comes before the answer.
    const DateTime wallClock = WithKind(DateTimeKind::Utc);
    // Where the offset goes from +1 to +2 at 01:00 UTC, take 01:30 local on that day. Looking up
    // 01:30 UTC finds +2, so the guess is 23:30 the day before; that finds +1, and the answer is
    // 00:30 UTC.
    return wallClock - Clock::UtcOffset(wallClock - Clock::UtcOffset(wallClock));
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return WithKind(DateTimeKind::Local) + Clock::UtcOffset(WithKind(DateTimeKind::Utc));
}

int64_t DateTime::ToUnixMilliseconds() const {
    const int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    // Both counts are divided before subtracting, as ticks are never negative and so round down.
    // One tick before 1970 gives -1, where subtracting first would give 0.
    return ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

int64_t DateTime::ToUnixSeconds() const {
    // Rounds down as well, so -1 ms is second -1 and not 0.
    return chrono::floor<chrono::seconds>(chrono::milliseconds(ToUnixMilliseconds())).count();
}

std::string DateTime::ToIso() const {
    // A whole second gets the pattern without a point; otherwise at least one digit is sure to
    // follow it.
    return ToString(_ticks % TimeSpan::TicksPerSecond == 0 ? "yyyy-MM-ddTHH:mm:ssK" : "yyyy-MM-ddTHH:mm:ss.FFFFFFFK");
}

std::string DateTime::ToString() const {
    return ToString({});
}

std::string DateTime::ToString(std::string_view pattern) const {
    return ExpandTimePattern(ExpandStandardPattern(pattern),
                             [this](char letter, size_t count) { return PartText(*this, letter, count); });
}

void ReadValue(Reader& reader, const Json& json, DateTime& value) {
    if (!json.IsString()) reader.FailKind(json, "a date");
    const std::optional<DateTime> parsed = DateTime::TryParse(json.AsString());
    // `Fail` must not return, since the next line reads `parsed` unchecked.
    if (!parsed) reader.Fail("\"" + json.AsString() + "\" is not a date");
    value = *parsed;
}

// The kind survives a round trip: "Z" reads back as UTC, an offset as local and no mark as
// unspecified.
Json WriteValue(Writer&, const DateTime& value) {
    return value.ToIso();
}

std::ostream& operator<<(std::ostream& stream, DateTime time) {
    return stream << time.ToIso();
}

} // namespace pitfold
