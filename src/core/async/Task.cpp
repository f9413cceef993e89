/*
 * Combines tasks: `WhenAll` awaits them one after another, while `WhenAny` has them race to
 * complete a single source.
 */
#include "core/async/Task.h"

namespace pitfold {

template class Task<void>;

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstFailure;
    bool cancelled = false;
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (const TaskCancelled&) {
            cancelled = true;
        } catch (...) {
            // Kept until the rest have ended, and ranked above a cancellation: cancelled, failed,
            // succeeded ends as the failure.
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
    if (cancelled) throw TaskCancelled();
}

Task<size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task.");
    if (auto done = std::ranges::find_if(tasks, &Task<>::IsDone); done != tasks.end())
        co_return size_t(done - tasks.begin());

    CompletionSource<size_t> first;
    // Each loser's later `SetResult` returns false and changes nothing.
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i].SharedState()->OnFinished([first, i] { first.SetResult(i); });
    co_return co_await first.GetTask();
}

} // namespace pitfold
