#pragma once

#include "core/time/TimeSpan.h"

namespace pitfold {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

/// A moment in the years 1 to 9999, in ticks of 100 ns since the first of them. Comparing and subtracting look at the
/// ticks alone, whatever the kinds. Arithmetic stops at the ends of the range. The present is `Clock::UtcNow`.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(Math::Clamp<int64_t>(ticks, 0, MaxTicks)), _kind(kind) {}
    /// Throws `std::out_of_range` for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    /// The packed form: the kind in the top two bits, over the ticks (those of the UTC moment for a local value).
    static DateTime FromBinary(int64_t packed);

    /// ISO 8601 (a date, or a date and time with "T" or a space between them), or "MM/dd/yyyy[ HH:mm[:ss][ AM|PM]]".
    /// "Z" gives a UTC value, an offset gives the same moment as a local value, and neither an unspecified one.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// As `TryParse`, but always UTC: text with no zone is taken to be UTC already.
    static std::optional<DateTime> TryParseUtc(std::string_view text);
    /// For a pattern of yyyy, MM, dd, HH, mm, ss, f, K and literal characters.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);
    /// Throws `std::invalid_argument` where `TryParse` gives nothing.
    static DateTime Parse(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    pitfold::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    /// The ISO 8601 week, 1 to 53, and the year that it belongs to.
    int IsoWeek() const;
    int IsoWeekYear() const;
    /// Midnight of this day.
    DateTime Date() const { return DateTime(_ticks - TimeOfDay().Ticks(), _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const { return *this + TimeSpan(ticks); }
    DateTime AddMilliseconds(double value) const { return *this + TimeSpan::FromMilliseconds(value); }
    DateTime AddSeconds(double value) const { return *this + TimeSpan::FromSeconds(value); }
    DateTime AddMinutes(double value) const { return *this + TimeSpan::FromMinutes(value); }
    DateTime AddHours(double value) const { return *this + TimeSpan::FromHours(value); }
    DateTime AddDays(double value) const { return *this + TimeSpan::FromDays(value); }
    /// The day is cut to the length of the month that results.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    /// The same ticks under another kind.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    /// An unspecified value is taken to be of the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    /// An unspecified value is taken to be UTC.
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    int64_t ToBinary() const;

    /// "2025-03-09T14:05:00.25Z": the form of files and requests, with no trailing zeros in the fraction.
    std::string ToIso() const;
    /// "MM/dd/yyyy HH:mm:ss"
    std::string ToString() const;
    /// "o" is the round-trip form with seven digits, "s" the sortable one, "u" and "r" the universal and the HTTP one.
    /// Otherwise runs of y, M, d, H, h, m, s, f, F, t, z and K stand for the parts; quotes and backslashes keep text.
    std::string ToString(std::string_view pattern) const;

    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }
    DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan(_ticks) + span).Ticks(), _kind); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

/// As the text of `ToIso`.
PITFOLD_DECLARE_VALUE(DateTime);
std::ostream& operator<<(std::ostream& stream, DateTime time);

} // namespace pitfold
