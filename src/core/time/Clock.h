#pragma once

#include "core/time/DateTime.h"

/// The device's calendar. In virtual time it moves only as `Time::Passed` does. Safe on any thread.
namespace pitfold::Clock {

DateTime UtcNow();
/// In the device's time zone.
DateTime Now();
DateTime Today();

/// Sets the clock, which runs on from there.
void Set(DateTime utc);
void Advance(TimeSpan span);

/// How far local time is ahead of UTC at that moment.
TimeSpan UtcOffset(DateTime utc);
/// Replaces the system's time zone with a fixed one.
void SetUtcOffset(std::optional<TimeSpan> offset);

/// Back to the system's time and zone.
void Reset();

} // namespace pitfold::Clock
