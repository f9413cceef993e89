/*
 * Counts down in seconds on the ticks that `TimerUpdater` delivers between registering and
 * unregistering. A start either takes the seconds as given or works them out from a target date,
 * which is kept so that `CalculateRemainingTime` can measure the distance again later.
 */
#include "game/util/async/Timer.h"

#include "game/util/ITime.h"
#include "game/util/TimeSpanUtils.h"
#include "game/util/async/TimerUpdater.h"

namespace pitfold {

std::shared_ptr<Timer> Timer::StartNew(float seconds) {
    auto timer = std::make_shared<Timer>();
    timer->StartTimer(seconds);
    return timer;
}

std::shared_ptr<Timer> Timer::StartNew(DateTime targetTime) {
    auto timer = std::make_shared<Timer>();
    timer->StartTimer(targetTime);
    return timer;
}

void Timer::StartTimer(float seconds) {
    // Without a target, `CalculateRemainingTime` leaves the counted seconds alone.
    _targetTime = {};
    _remainingTime = seconds;
    _isTimeOut = false;
    _isRunning = true;
    TimerUpdater::RegisterTimer(this);
}

void Timer::StartTimer(DateTime targetTime) {
    _isTimeOut = false;
    _targetTime = targetTime;
    CalculateRemainingTime();
    if (_remainingTime <= 0) return OnTimeOut();
    _isRunning = true;
    TimerUpdater::RegisterTimer(this);
}

void Timer::ResumeTimer() {
    if (_remainingTime > 0) _isRunning = true;
}

void Timer::StopTimer() {
    _isRunning = false;
    TimerUpdater::UnregisterTimer(this);
}

void Timer::CalculateRemainingTime() {
    if (_targetTime != DateTime()) _remainingTime = (_targetTime - GetCurrentDateTime()).TotalSeconds();
}

void Timer::Update(float deltaTime) {
    if (!_isRunning) return;
    // Tested before the subtraction: 1 second in ticks of 0.6 goes to 0.4, then -0.2, and the
    // third tick times out.
    if (_remainingTime <= 0) {
        _isRunning = false;
        _remainingTime = 0;
        return OnTimeOut();
    }
    _remainingTime -= deltaTime;
    OnTimeChanged.Raise();
}

std::string Timer::GetFormattedTime() const {
    return TimeSpanUtils::ToReadableTimerString(TimeSpan::FromSeconds(_remainingTime));
}

DateTime Timer::GetCurrentDateTime() const {
    return ITime::Default->UtcNow();
}

void Timer::OnTimeOut() {
    _isTimeOut = true;
    // Comes before the event, so that a listener that starts this timer again keeps the new
    // registration.
    TimerUpdater::UnregisterTimer(this);
    OnTimerFinished.Raise();
}

} // namespace pitfold
