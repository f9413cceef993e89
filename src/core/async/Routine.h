#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Watches a started routine without owning it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::Coroutine> coroutine) : _coroutine(std::move(coroutine)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    /// Safe at any time, also from inside the routine, which then runs up to its next wait.
    void Stop() const;
    /// Stops the routine when `owner` ends.
    void StopWith(const Object& owner) const { owner.Attach(_coroutine); }
    /// Completes normally however the routine ends: finished, failed or stopped.
    Task<> Ended() const;

private:
    std::weak_ptr<detail::Coroutine> _coroutine;
};

/// A coroutine that can be stopped. It can await whatever a `Task` can, but does nothing until it is handed to
/// `Component::StartRoutine` or awaited; an awaited routine stops with the one that awaits it.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::ReturningPromise<void> {
        promise_type() : ReturningPromise(std::make_shared<detail::ValueState<void>>()) {}
        template <class First, class... Rest>
        promise_type(const First& first, const Rest&...)
            : ReturningPromise(std::make_shared<detail::ValueState<void>>(), first) {}

        Routine get_return_object() {
            coroutine->Begin(std::coroutine_handle<promise_type>::from_promise(*this), false);
            return Routine(coroutine);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
    };

    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) = delete;
    ~Routine();

    /// Runs the first step, and lets the routine go on by itself.
    RoutineHandle Start() &&;
    /// A handle that is valid before the first step has run.
    RoutineHandle Handle() const { return RoutineHandle(_coroutine); }

    detail::TaskAwaiter<void> operator co_await();

private:
    explicit Routine(std::shared_ptr<detail::Coroutine> coroutine) : _coroutine(std::move(coroutine)) {}

    std::shared_ptr<detail::Coroutine> _coroutine;
};

} // namespace pitfold
