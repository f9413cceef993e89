#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Routine.h"

namespace pitfold {

/// These resume in a later frame even for a wait of zero: after `Update`, unless their name says otherwise.
Task<> NextFrame();
Task<> NextFixedStep();
Task<> EndOfFrame();
/// Game time, which follows `Time::Scale`.
Task<> WaitSeconds(double seconds, CancellationToken token = {});
/// Real time, which runs on while the application is in the background.
Task<> WaitRealSeconds(double seconds, CancellationToken token = {});
/// `WaitRealSeconds` in milliseconds.
Task<> Delay(int64_t milliseconds, CancellationToken token = {});

/// `co_await WaitUntil(...)` tests the condition at once and then every frame, and only for as long as the awaiting
/// coroutine lives, so the condition may capture `this` and locals. It gives false if the real-time limit came first.
class [[nodiscard]] WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition, std::optional<double> timeoutSeconds = {},
                       CancellationToken token = {});

    detail::TaskAwaiter<bool> operator co_await();

private:
    std::function<bool()> _condition;
    std::optional<double> _timeoutSeconds;
    CancellationToken _token;
};

/// Calls `callback` after `seconds` of game time, unless `owner` is gone or the handle is stopped first.
RoutineHandle CallAfter(Owner owner, double seconds, Action callback);
RoutineHandle CallRepeating(Owner owner, double firstDelay, double period, Action callback);

} // namespace pitfold
