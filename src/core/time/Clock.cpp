/*
 * Computes the present as a base time plus `shift`, where the base is the system clock or, in
 * virtual time, a fixed origin plus the time passed. Local time adds `UtcOffset`, which prefers
 * `fixedOffset` to the system's zone. One non-recursive mutex guards this state, so nothing that
 * leads back to `UtcOffset` may run under it.
 */
#include "core/time/Clock.h"

#include <ctime>

#include "core/time/Time.h"

namespace pitfold::Clock {
namespace {

std::mutex mutex;
/// What `Set` and `Advance` have added.
TimeSpan shift;
/// The calendar time at which virtual time was zero.
std::optional<DateTime> virtualOrigin;
std::optional<TimeSpan> fixedOffset;

DateTime SystemNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpoch().AddTicks(std::chrono::duration_cast<Ticks>(sinceEpoch).count());
}

// Call with the mutex held, as the first virtual reading stores the origin that later ones build
// on.
DateTime UnshiftedNow() {
    if (!Time::IsVirtual()) return SystemNow();
    const TimeSpan elapsed = TimeSpan::FromSeconds(Time::Passed());
    if (!virtualOrigin) virtualOrigin = SystemNow() - elapsed;
    return *virtualOrigin + elapsed;
}

} // namespace

DateTime UtcNow() {
    const std::lock_guard lock(mutex);
    return UnshiftedNow() + shift;
}

DateTime Now() {
    return UtcNow().ToLocalTime();
}
DateTime Today() {
    return Now().Date();
}

void Set(DateTime utc) {
    // Comes before the lock because `ToUniversalTime` calls `UtcOffset`, which takes the same
    // mutex.
    if (utc.Kind() == DateTimeKind::Local) utc = utc.ToUniversalTime();
    const std::lock_guard lock(mutex);
    shift = utc - UnshiftedNow();
}

void Advance(TimeSpan span) {
    const std::lock_guard lock(mutex);
    shift += span;
}

TimeSpan UtcOffset(DateTime utc) {
    // The UTC label stops `ToUnixSeconds` from converting a local value, which would call back
    // here endlessly.
    const std::time_t seconds = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
    const std::lock_guard lock(mutex);
    if (fixedOffset) return *fixedOffset;
    std::tm local{};
    // Whole minutes, as the written form has no room for the odd seconds of historic zones.
    return localtime_r(&seconds, &local) ? TimeSpan(0, int(local.tm_gmtoff / 60), 0) : TimeSpan();
}

void SetUtcOffset(std::optional<TimeSpan> offset) {
    const std::lock_guard lock(mutex);
    fixedOffset = offset;
}

void Reset() {
    const std::lock_guard lock(mutex);
    shift = {};
    virtualOrigin.reset();
    fixedOffset.reset();
}

} // namespace pitfold::Clock
