#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Lets one coroutine at a time through, first come first served: `auto held = co_await _lock.Acquire();`.
class AsyncLock {
public:
    /// The lock is released when the last copy of this goes, also when its coroutine is abandoned.
    using Held = std::shared_ptr<void>;

    AsyncLock();

    [[nodiscard]] Task<Held> Acquire();
    bool IsLocked() const;

private:
    struct Queue;
    std::shared_ptr<Queue> _queue;
};

} // namespace pitfold
