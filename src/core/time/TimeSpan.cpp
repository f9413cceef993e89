/*
 * Builds, parses, prints and combines spans held as one signed 64-bit count of ticks. Fractions,
 * products and quotients go through `FromRealTicks`, which rounds to the nearest tick and clamps
 * to `MinValue` and `MaxValue`; sums clamp in `operator+`. Parsing takes its pieces from
 * `TimeScanner`, while JSON and streams both use the text of `ToString`.
 */
#include "core/time/TimeSpan.h"

#include <ostream>

#include "core/time/TimeScanner.h"

namespace pitfold {
namespace {

constexpr int FractionDigits = 7;

TimeSpan FromRealTicks(double ticks) {
    if (std::isnan(ticks)) return {};
    // `double(INT64_MAX)` rounds up to 2^63, which no `int64_t` holds, so equality must clamp too
    // before `llround` is reached.
    if (ticks >= double(INT64_MAX)) return TimeSpan::MaxValue();
    if (ticks <= -double(INT64_MAX)) return TimeSpan::MinValue();
    return TimeSpan(std::llround(ticks));
}

/// The whole units are counted apart from the rest, since a double cannot hold centuries to the tick.
TimeSpan FromUnits(double count, int64_t ticksPerUnit) {
    const double whole = std::trunc(count);
    // The negated `<` sends NaN down this branch as well, where it ends as zero. Below the bound
    // the whole part cannot overflow: 1.5 seconds gives 1 * 10,000,000 plus 0.5 * 10,000,000
    // ticks.
    if (!(std::abs(whole) < double(INT64_MAX / ticksPerUnit))) return FromRealTicks(count * double(ticksPerUnit));
    return TimeSpan(int64_t(whole) * ticksPerUnit) + FromRealTicks((count - whole) * double(ticksPerUnit));
}

} // namespace

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(FromDays(days) + FromHours(hours) + FromMinutes(minutes) + FromSeconds(seconds) +
               FromMilliseconds(milliseconds)) {}

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    TimeScanner scanner(text);
    const bool isNegative = scanner.Take('-');
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    int64_t fraction = 0;
    // The first number is read before its meaning is known: days if the text ends or a dot
    // follows, else hours. "7" is seven days; "1.02:03" is one day, two hours and three minutes.
    if (!scanner.Number(1, 8, hours)) return {};
    if (scanner.AtEnd()) return FromDays(isNegative ? -hours : hours);
    if (scanner.Take('.')) {
        days = hours;
        if (!scanner.Number(1, 2, hours)) return {};
    }
    if (!scanner.Take(':') || !scanner.Number(1, 2, minutes)) return {};
    if (scanner.Take(':') && !scanner.Number(1, 2, seconds)) return {};
    if (scanner.Take('.') && !scanner.Fraction(fraction)) return {};
    if (!scanner.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return {};
    const TimeSpan span = TimeSpan(days, hours, minutes, seconds) + TimeSpan(fraction);
    return isNegative ? -span : span;
}

std::string TimeSpan::ToString() const {
    std::string text = _ticks < 0 ? "-" : "";
    if (Days() != 0) text += ToString("d.");
    text += ToString("hh:mm:ss");
    if (_ticks % TicksPerSecond != 0) text += ToString(".fffffff");
    return text;
}

std::string TimeSpan::ToString(std::string_view pattern) const {
    if (pattern.empty() || pattern == "c") return ToString();
    const TimeSpan length = Duration();
    return ExpandTimePattern(pattern, [&](char letter, size_t count) -> std::optional<std::string> {
        switch (letter) {
        case 'd': return fmt::format("{:0{}}", length.Days(), count);
        case 'h': return fmt::format("{:0{}}", length.Hours(), count);
        case 'm': return fmt::format("{:0{}}", length.Minutes(), count);
        case 's': return fmt::format("{:0{}}", length.Seconds(), count);
        // Padding to seven digits before cutting keeps the leading zeros: 50,000 ticks become
        // "0050000", so "fff" gives "005". Digits beyond the run are cut off, not rounded.
        case 'f': return fmt::format("{:0{}}", length._ticks % TicksPerSecond, FractionDigits).substr(0, count);
        default: return {};
        }
    });
}

TimeSpan TimeSpan::operator-() const {
    // `INT64_MIN` has no positive counterpart, and the constructor from ticks can still bring it
    // in.
    return _ticks == INT64_MIN ? MaxValue() : TimeSpan(-_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    // A sum overflows only when both signs agree, so the sign of `_ticks` tells which end was
    // passed.
    if (__builtin_add_overflow(_ticks, other._ticks, &sum)) return _ticks < 0 ? MinValue() : MaxValue();
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator*(double factor) const {
    return FromRealTicks(double(_ticks) * factor);
}
TimeSpan TimeSpan::operator/(double divisor) const {
    // Dividing by zero saturates, and zero by zero is NaN, which gives a zero span.
    return FromRealTicks(double(_ticks) / divisor);
}

void ReadValue(Reader& reader, const Json& json, TimeSpan& value) {
    if (!json.IsString()) reader.FailKind(json, "a time span");
    const std::optional<TimeSpan> parsed = TimeSpan::TryParse(json.AsString());
    if (!parsed) reader.Fail("\"" + json.AsString() + "\" is not a time span");
    value = *parsed;
}

Json WriteValue(Writer&, const TimeSpan& value) {
    // Seven fraction digits show every tick, and `MaxValue` has eight digits of days, the most
    // that `TryParse` takes, so spans from `MinValue` to `MaxValue` read back unchanged.
    return value.ToString();
}

std::ostream& operator<<(std::ostream& stream, TimeSpan span) {
    return stream << span.ToString();
}

} // namespace pitfold
