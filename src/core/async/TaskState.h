#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/object/Object.h"

namespace pitfold {

/// What awaiting a cancelled task throws. Left uncaught, it cancels the awaiting task too, and is never logged.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The operation was cancelled.") {}
};

namespace detail {

enum class TaskStatus : uint8_t { Pending, Succeeded, Failed, Cancelled };

/// The outcome of a task, shared by its producer and all who hold the task.
class TaskState {
public:
    /// Logs a failure that nobody looked at.
    ~TaskState();

    TaskStatus Status() const { return _status; }
    bool IsPending() const { return _status == TaskStatus::Pending; }

    /// These run the continuations before they return. Only the first of them counts.
    bool Succeed();
    bool Fail(std::exception_ptr error);
    bool Cancel();

    /// Runs `continuation` when the task ends, or at once if it has.
    void OnFinished(std::function<void()> continuation);
    void ThrowUnlessSucceeded();
    std::exception_ptr TakeError();

private:
    bool Finish(TaskStatus status);

    TaskStatus _status = TaskStatus::Pending;
    bool _errorSeen = false;
    std::exception_ptr _error;
    std::vector<std::function<void()>> _continuations;
};

template <class T>
struct ValueState : TaskState {
    std::optional<T> value;
};
template <>
struct ValueState<void> : TaskState {};

/// Owns one coroutine frame. A frame is never destroyed while it runs: if it is abandoned then, it goes at its next
/// wait.
class Coroutine final : public PendingWork, public std::enable_shared_from_this<Coroutine> {
public:
    static std::shared_ptr<Coroutine> Create(std::shared_ptr<TaskState> state);

    void TieTo(const Object& owner);
    void TieTo(const Service& owner);
    void Begin(std::coroutine_handle<> frame, bool running);
    void Resume();
    void Abandon() override;
    /// Returns false when the coroutine should simply go on.
    bool Await(TaskState& awaited);
    void End(std::exception_ptr error);

    const std::shared_ptr<TaskState>& State() const { return _state; }
    bool IsFinished() const { return !_frame || _abandoned; }

    static int LiveCount();
    static void AbandonAll();

private:
    void DestroyFrame();

    std::coroutine_handle<> _frame;
    std::shared_ptr<TaskState> _state;
    std::shared_ptr<const Service> _keptAlive;
    ObjectId _owner;
    size_t _liveIndex = 0;
    bool _running = false;
    bool _abandoned = false;
};

struct PromiseBase {
    struct FinalAwaiter : std::suspend_always {
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            frame.promise().coroutine->End(std::move(frame.promise().error));
        }
    };

    /// A member coroutine's first argument is its object.
    template <class Self = int>
    explicit PromiseBase(std::shared_ptr<TaskState> state, const Self& self = {})
        : coroutine(Coroutine::Create(std::move(state))) {
        if constexpr (std::is_base_of_v<Object, Self>) coroutine->TieTo(self);
    }

    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    std::shared_ptr<Coroutine> coroutine;
    std::exception_ptr error;
};

template <class T>
struct TaskAwaiter {
    /// Even a finished task goes through `await_suspend`, where an abandoned coroutine stops.
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> frame) {
        return frame.promise().coroutine->Await(*state);
    }
    T await_resume() {
        state->ThrowUnlessSucceeded();
        if constexpr (std::is_void_v<T>)
            return;
        else if constexpr (std::is_copy_constructible_v<T>)
            return state.use_count() == 1 ? T(std::move(*state->value)) : T(*state->value);
        else
            return std::move(*state->value);
    }

    std::shared_ptr<ValueState<T>> state;
};

/// Cancels `state` at the next frame once the last copy of the result is gone, so that no waiter hangs on a completion
/// source that nobody holds any more.
std::shared_ptr<void> CancelWhenDropped(std::shared_ptr<TaskState> state);

} // namespace detail
} // namespace pitfold
