#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// The time that events, timers and cooldowns go by.
class ITime {
public:
    /// A `PlayfabTime`, which follows the backend's clock. It lasts as long as the process.
    static std::shared_ptr<ITime> Default;

    virtual ~ITime() = default;

    virtual DateTime UtcNow() const = 0;
    virtual float RealTimeSinceStartup() const = 0;
    /// Whether `UtcNow` follows the backend's clock, rather than the device's own, which nothing has checked.
    virtual bool IsTheBackendsTime() const = 0;
};

/// The last time that the backend sent, plus what the device's clock has counted since.
class PlayfabTime final : public ITime {
public:
    DateTime UtcNow() const override;
    float RealTimeSinceStartup() const override;
    /// Once the backend has answered.
    bool IsTheBackendsTime() const override { return _answered; }
    void UpdateBaseTime(DateTime serverTime);

private:
    /// Equal until the first answer, so that the clock is the device's.
    DateTime _serverTime{0, DateTimeKind::Utc};
    DateTime _systemTimeAtSet{0, DateTimeKind::Utc};
    bool _answered = false;
};

/// The device's own clock.
class DeviceTime final : public ITime {
public:
    DateTime UtcNow() const override;
    float RealTimeSinceStartup() const override;
    bool IsTheBackendsTime() const override { return false; }
};

} // namespace pitfold
