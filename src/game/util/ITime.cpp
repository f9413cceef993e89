#include "game/util/ITime.h"

#include <cmath>

#include "core/time/Clock.h"
#include "core/time/Time.h"

namespace pitfold {

std::shared_ptr<ITime> ITime::Default = std::make_shared<PlayfabTime>();

DateTime PlayfabTime::UtcNow() const {
    return _serverTime + (Clock::UtcNow() - _systemTimeAtSet);
}

float PlayfabTime::RealTimeSinceStartup() const {
    return float(Time::Real());
}

bool PlayfabTime::HasTheDevicesClockMoved() const {
    // A clock put right by the network has not been moved. The time that passed counts the time asleep, so that a
    // device that slept through the night has not moved its clock either.
    constexpr double LongestDriftSeconds = 600;
    if (!_answered) return false;
    const double counted = (Clock::UtcNow() - _systemTimeAtSet).TotalSeconds();
    return std::abs(counted - (Time::Passed() - _passedAtSet)) > LongestDriftSeconds;
}

void PlayfabTime::UpdateBaseTime(DateTime serverTime) {
    _serverTime = serverTime;
    _systemTimeAtSet = Clock::UtcNow();
    _passedAtSet = Time::Passed();
    _answered = true;
}

DateTime DeviceTime::UtcNow() const {
    return Clock::UtcNow();
}

float DeviceTime::RealTimeSinceStartup() const {
    return float(Time::Real());
}

} // namespace pitfold
