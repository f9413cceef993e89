/*
 * Helpers for tasks that nobody awaits and for conditions that can only be polled.
 */
#include "sdk/foundation/TaskUtils.h"

#include "core/async/Wait.h"

namespace pitfold::TaskUtils {
namespace {

constexpr int PollMilliseconds = 100;

Task<> LogFailure(Task<> task) {
    try {
        co_await task;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

} // namespace

void ListenForErrors(Task<> task) {
    LogFailure(std::move(task));
}

Task<> WaitUntil(std::function<bool()> predicate) {
    // Thrown inside a coroutine, so it fails the returned task instead of the call itself.
    if (!predicate) throw std::invalid_argument("predicate");
    while (!predicate())
        co_await Delay(PollMilliseconds);
}

} // namespace pitfold::TaskUtils
