#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

namespace detail {
struct CancellationState;
}

/// Tells an operation that its result is no longer wanted. The default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    /// The only member that a worker may call.
    bool IsCancelled() const;
    void ThrowIfCancelled() const;
    bool CanBeCancelled() const { return _state != nullptr; }

    /// Calls `callback` on cancellation, or at once if that has happened.
    SubscriptionId Register(Owner owner, Action callback) const;
    void Unregister(SubscriptionId id) const;

private:
    friend class CancellationSource;
    std::shared_ptr<detail::CancellationState> _state;
};

/// Copies share one token. Dropping a source does not cancel it; assign a new one to start afresh.
class CancellationSource {
public:
    CancellationSource();
    /// A source that is also cancelled when any of `tokens` is.
    static CancellationSource Linked(std::vector<CancellationToken> tokens);

    CancellationToken Token() const;
    bool IsCancelled() const;
    void Cancel() const;
    void CancelAfter(double realSeconds) const;

private:
    std::shared_ptr<detail::CancellationState> _state;
};

/// Ends as `task` does, or as cancelled when `token` is first. The task itself runs on.
Task<> WithCancellation(Task<> task, CancellationToken token);

} // namespace pitfold
