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
    // A clock put right by the network, or a device asleep for a few minutes, which the steady time does not count,
    // has not been moved.
    constexpr double LongestDriftSeconds = 600;
    if (!_answered) return false;
    const double counted = (Clock::UtcNow() - _systemTimeAtSet).TotalSeconds();
    return std::abs(counted - (Time::Real() - _realTimeAtSet)) > LongestDriftSeconds;
}

void PlayfabTime::UpdateBaseTime(DateTime serverTime) {
    _serverTime = serverTime;
    _systemTimeAtSet = Clock::UtcNow();
    _realTimeAtSet = Time::Real();
    _answered = true;
}

DateTime DeviceTime::UtcNow() const {
    return Clock::UtcNow();
}

float DeviceTime::RealTimeSinceStartup() const {
    return float(Time::Real());
}

} // namespace pitfold
