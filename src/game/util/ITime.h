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
    /// Whether the device's clock, which `UtcNow` counts the time since the backend's last answer on, has been moved
    /// since then, rather than run on: what it counts then is not the time that passed, until the backend answers
    /// again.
    virtual bool HasTheDevicesClockMoved() const { return false; }
};

/// The last time that the backend sent, plus what the device's clock has counted since.
class PlayfabTime final : public ITime {
public:
    DateTime UtcNow() const override;
    float RealTimeSinceStartup() const override;
    /// Once the backend has answered.
    bool IsTheBackendsTime() const override { return _answered; }
    /// Once the device's clock stands more than ten minutes off the time that passed since the answer, asleep or
    /// awake.
    bool HasTheDevicesClockMoved() const override;
    void UpdateBaseTime(DateTime serverTime);

private:
    /// Equal until the first answer, so that the clock is the device's.
    DateTime _serverTime{0, DateTimeKind::Utc};
    DateTime _systemTimeAtSet{0, DateTimeKind::Utc};
    /// `Time::Passed` at the answer.
    double _passedAtSet = 0;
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
