#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Fields.h"

namespace pitfold {

/// A signed length of time, in ticks of 100 ns. Arithmetic saturates instead of overflowing.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MinValue() { return TimeSpan(-INT64_MAX); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    /// "[-][d.]hh:mm[:ss[.fffffff]]", or a whole number of days.
    static std::optional<TimeSpan> TryParse(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }
    /// The parts as a clock shows them, each with the span's sign.
    constexpr int Days() const { return int(_ticks / TicksPerDay); }
    constexpr int Hours() const { return int(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(_ticks / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return double(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return double(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return double(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return double(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return double(_ticks) / TicksPerMillisecond; }
    /// The length without its sign.
    TimeSpan Duration() const { return _ticks < 0 ? -*this : *this; }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;
    /// Runs of d, h, m, s and f stand for the parts, without the sign; a backslash keeps the next character.
    std::string ToString(std::string_view pattern) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;
    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    int64_t _ticks = 0;
};

/// As the text of `ToString`.
PITFOLD_DECLARE_VALUE(TimeSpan);
std::ostream& operator<<(std::ostream& stream, TimeSpan span);

} // namespace pitfold
