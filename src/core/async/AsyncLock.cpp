#include "core/async/AsyncLock.h"

namespace pitfold {

struct AsyncLock::Queue : std::enable_shared_from_this<Queue> {
    Held Take() {
        locked = true;
        return {this, [self = shared_from_this()](void*) { self->Release(); }};
    }

    void Release() {
        locked = false;
        if (waiting.empty()) return;
        // If that waiter has been abandoned, its hold ends with `next`, and the lock passes on.
        const CompletionSource<Held> next = std::move(waiting.front());
        waiting.pop_front();
        next.SetResult(Take());
    }

    bool locked = false;
    std::deque<CompletionSource<Held>> waiting;
};

AsyncLock::AsyncLock() : _queue(std::make_shared<Queue>()) {}

Task<AsyncLock::Held> AsyncLock::Acquire() {
    if (!_queue->locked) return Task<Held>::Completed(_queue->Take());
    return _queue->waiting.emplace_back().GetTask();
}

bool AsyncLock::IsLocked() const {
    return _queue->locked;
}

} // namespace pitfold
