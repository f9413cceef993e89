#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

namespace TimeSpanUtils {

/// The two largest units, such as "2d 5h" or "3m 20s".
std::string ToReadableTimerString(TimeSpan duration);
/// A reward's length given in minutes, as "15mn", or in whole hours, as "2h", once it is longer than `hoursAbove`.
std::string ToRewardMinutesString(int minutes, int hoursAbove);
/// "04:09" under an hour, and "26:03:04" from there on. A negative span reads as zero.
std::string ToCountdownTimerString(TimeSpan duration);

} // namespace TimeSpanUtils

/// Unlike `DateTime`'s own conversions, these take a value of unspecified kind to be local.
namespace DateTimeExtensions {

inline int64_t ToUnixTimestampSeconds(DateTime time) {
    return time.ToUniversalTime().ToUnixSeconds();
}
inline int64_t ToUnixTimestampMilliseconds(DateTime time) {
    return time.ToUniversalTime().ToUnixMilliseconds();
}
inline DateTime FromUnixTimestampSeconds(int64_t seconds) {
    return DateTime::FromUnixSeconds(seconds);
}
inline DateTime FromUnixTimestampMilliseconds(int64_t time) {
    return DateTime::FromUnixMilliseconds(time);
}

} // namespace DateTimeExtensions

} // namespace pitfold
