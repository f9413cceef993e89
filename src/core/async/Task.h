#pragma once

#include "core/async/TaskState.h"

namespace pitfold {

/// The result of an asynchronous operation, on the main thread.
///
/// A coroutine that returns one starts at once and runs to its first wait; its waiters resume inside the call that ends
/// it. A member coroutine of an `Object` never resumes once that object is gone, and its waiters see `TaskCancelled`;
/// one of a `Service` keeps the service alive instead. Work that must outlive its caller is a static or free function.
/// A task may be copied, awaited many times, or dropped: it runs on, and a failure that nobody saw is logged.
///
/// Coroutines take their parameters by value, and a lambda that captures is never a coroutine.
template <class T = void>
class Task {
    using State = detail::ValueState<T>;

public:
    class promise_type;

    /// No task at all: it tests false. As a `Task<>` it counts as done, so `return {};` means "nothing to wait for".
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    template <class... Value>
    static Task Completed(Value&&... value) {
        auto state = std::make_shared<State>();
        if constexpr (!std::is_void_v<T>) state->value.emplace(std::forward<Value>(value)...);
        state->Succeed();
        return Task(std::move(state));
    }

    explicit operator bool() const { return _state != nullptr; }
    bool IsDone() const { return Status() != detail::TaskStatus::Pending; }
    bool IsSucceeded() const { return Status() == detail::TaskStatus::Succeeded; }
    bool IsFailed() const { return Status() == detail::TaskStatus::Failed; }
    bool IsCancelled() const { return Status() == detail::TaskStatus::Cancelled; }

    /// What a failed task threw. Asking counts as handling it.
    std::exception_ptr Error() const { return _state ? _state->TakeError() : nullptr; }
    /// The value of a finished task; throws as awaiting it would.
    T Result() const { return operator co_await().await_resume(); }

    /// The same task without its value.
    operator Task<>() const
        requires(!std::is_void_v<T>)
    {
        return _state ? DropValue(*this) : Task<>();
    }

    detail::TaskAwaiter<T> operator co_await() const {
        if (_state) return {_state};
        if constexpr (std::is_void_v<T>) return {Completed()._state};
        throw std::logic_error("An empty task has no result.");
    }

    const std::shared_ptr<State>& SharedState() const { return _state; }

private:
    static Task<> DropValue(Task task) { co_await task; }
    detail::TaskStatus Status() const { return _state ? _state->Status() : detail::TaskStatus::Succeeded; }

    std::shared_ptr<State> _state;
};

namespace detail {
template <class T>
struct ReturningPromise : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_value(T value) { static_cast<ValueState<T>&>(*coroutine->State()).value.emplace(std::move(value)); }
};
template <>
struct ReturningPromise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_void() {}
};
} // namespace detail

template <class T>
class Task<T>::promise_type : public detail::ReturningPromise<T> {
public:
    promise_type() : detail::ReturningPromise<T>(std::make_shared<State>()) {}
    template <class First, class... Rest>
    promise_type(const First& first, const Rest&...) : detail::ReturningPromise<T>(std::make_shared<State>(), first) {}

    Task get_return_object() {
        this->coroutine->Begin(std::coroutine_handle<promise_type>::from_promise(*this), true);
        return Task(std::static_pointer_cast<State>(this->coroutine->State()));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
};

/// A task that is completed by hand, to bridge callbacks. Copies share the task, so capture it by value.
/// Only the first completion counts. If every copy is dropped first, the task is cancelled.
template <class T = void>
class CompletionSource {
public:
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return !_state->IsPending(); }

    template <class... Value>
    bool SetResult(Value&&... value) const {
        // A waiter may destroy this source, so each completion works on its own reference.
        auto state = _state;
        if (!state->IsPending()) return false;
        if constexpr (!std::is_void_v<T>) state->value.emplace(std::forward<Value>(value)...);
        return state->Succeed();
    }
    bool SetError(std::exception_ptr error) const { return std::shared_ptr(_state)->Fail(std::move(error)); }
    bool Cancel() const { return std::shared_ptr(_state)->Cancel(); }

private:
    std::shared_ptr<detail::ValueState<T>> _state = std::make_shared<detail::ValueState<T>>();
    std::shared_ptr<void> _dropGuard = detail::CancelWhenDropped(_state);
};

/// Waits for every task, then fails with the first failure, if any.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
    std::vector<T> results;
    for (const Task<T>& task : tasks)
        results.push_back(task.Result());
    co_return results;
}

/// The index of the first task to end, however it ends.
Task<size_t> WhenAny(std::vector<Task<>> tasks);

extern template class Task<void>;

} // namespace pitfold
