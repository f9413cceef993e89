#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

/// Runs `call` on the main thread at the start of the next frame. Safe on any thread.
void PostToMain(Action call);
/// The same, but dropped when `owner` has ended by then.
void PostToMain(Owner owner, Action call);
bool IsMainThread();

/// Stands for work that goes on outside the main thread, such as a request or a file write. In virtual time a frame
/// waits for every open job and delivers the results in the order in which the jobs began, which makes runs repeatable.
class BackgroundJob {
public:
    /// On the main thread. `deliver` stays there, and runs at the start of a frame after `Finish`; so it, and not the
    /// other thread, is the place for completion sources and handles.
    explicit BackgroundJob(Action deliver);

    /// On any thread, exactly once for each job, through any copy.
    void Finish() const;

private:
    uint64_t _id;
};

namespace detail {
Task<> RunOnWorker(Action work);
}

/// Runs `work` on a worker thread and hands its result, or what it throws, back to the main thread.
/// `work` gets copies: it must not touch a live state, an `Object`, a `Task` or an `Event`.
template <class Work, class Result = std::invoke_result_t<Work&>>
Task<Result> RunOnWorker(Work work) {
    if constexpr (std::is_void_v<Result>) {
        co_await detail::RunOnWorker(std::move(work));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        co_await detail::RunOnWorker([result, work = std::move(work)]() mutable { result->emplace(work()); });
        co_return std::move(**result);
    }
}

/// The name of the threads that share out the slices of `ParallelFor`, as the system shows it.
inline constexpr const char* CrewThreadName = "pitfold-crew";

/// Calls `body(begin, end)` over slices of [0, count), of `grain` each, on all cores, and returns when all are done,
/// rethrowing the first exception of any. A call made during another one, from within it or from another thread, runs
/// on its caller alone.
void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body);

/// The same, but this thread first calls `meanwhile`, rather than waiting for the others to come, and then takes the
/// slices that are left. The two must not touch the same data.
void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body,
                 const std::function<void()>& meanwhile);

/// Holds `ParallelFor` to at most `threads` threads, the caller's included, for as long as it lives: for comparing one
/// thread with many. Limits nest; the innermost holds.
class ParallelismLimit {
public:
    explicit ParallelismLimit(size_t threads);
    ~ParallelismLimit();
    ParallelismLimit(const ParallelismLimit&) = delete;
    ParallelismLimit& operator=(const ParallelismLimit&) = delete;

private:
    size_t _before;
};

/// Tells the threads of `ParallelFor` that no pass follows soon, so that they sleep now rather than stay awake for one.
void ParallelRest();

/// Has the threads of `ParallelFor` count, or stop counting, the processor time that they spend awake waiting for the
/// next pass; `ParallelWaitedSeconds` gives what they counted so far, all threads together.
void CountParallelWaits(bool counted);
double ParallelWaitedSeconds();

} // namespace pitfold
