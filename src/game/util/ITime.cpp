#include "game/util/ITime.h"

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

void PlayfabTime::UpdateBaseTime(DateTime serverTime) {
    _serverTime = serverTime;
    _systemTimeAtSet = Clock::UtcNow();
    _answered = true;
}

DateTime DeviceTime::UtcNow() const {
    return Clock::UtcNow();
}

float DeviceTime::RealTimeSinceStartup() const {
    return float(Time::Real());
}

} // namespace pitfold
