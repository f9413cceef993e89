#pragma once

#include "core/object/Event.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// Counts down in game time, to a moment on the server's clock or for a number of seconds. It stops when it is
/// destroyed.
class Timer : public Object {
public:
    static std::shared_ptr<Timer> StartNew(float seconds);
    static std::shared_ptr<Timer> StartNew(DateTime targetTime);

    void StartTimer(float seconds);
    /// A moment that has passed times out before this returns.
    void StartTimer(DateTime targetTime);
    void PauseTimer() { _isRunning = false; }
    /// These two undo a pause. A stopped timer has to be started again.
    void ResumeTimer();
    void RestartTimer() { ResumeTimer(); }
    void StopTimer();

    /// Catches up with the clock, if there is a target.
    void CalculateRemainingTime();
    void Update(float deltaTime);

    /// Below zero for the one tick before it times out.
    float GetRemainingTime() const { return float(_remainingTime); }
    std::string GetFormattedTime() const;
    DateTime TargetTime() const { return _targetTime; }
    bool IsTimeOut() const { return _isTimeOut; }

    /// On every tick.
    Event<> OnTimeChanged;
    Event<> OnTimerFinished;

protected:
    virtual DateTime GetCurrentDateTime() const;

private:
    void OnTimeOut();

    /// A float that holds days would round a frame's time away.
    double _remainingTime = 0;
    DateTime _targetTime;
    bool _isRunning = false;
    bool _isTimeOut = false;
};

} // namespace pitfold
