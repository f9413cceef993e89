/*
 * Sources and their tokens share one state, a flag and the callbacks to raise when it is first
 * set. Timers and linked tokens hold that state weakly, so neither keeps it alive, and they do
 * nothing once it is gone.
 */
#include "core/async/Cancellation.h"

#include "core/async/Wait.h"

namespace pitfold {

struct detail::CancellationState {
    void Cancel() {
        // Only the first call gets past this, so the callbacks are raised once. The flag is set
        // before they run, so a callback that registers another has it called at once.
        if (cancelled.exchange(true)) return;
        callbacks.Raise();
        callbacks.Clear();
    }

    std::atomic<bool> cancelled = false;
    Event<> callbacks;
};

namespace {

Task<> CancelLater(std::weak_ptr<detail::CancellationState> weak, double realSeconds) {
    co_await WaitRealSeconds(realSeconds);
    if (const auto state = weak.lock()) state->Cancel();
}

} // namespace

bool CancellationToken::IsCancelled() const {
    return _state && _state->cancelled;
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw TaskCancelled();
}

SubscriptionId CancellationToken::Register(Owner owner, Action callback) const {
    if (!_state) return SubscriptionId::None;
    if (!IsCancelled()) return _state->callbacks.Subscribe(owner, std::move(callback));
    callback();
    return SubscriptionId::None;
}

void CancellationToken::Unregister(SubscriptionId id) const {
    if (_state) _state->callbacks.Unsubscribe(id);
}

CancellationSource::CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationSource CancellationSource::Linked(std::vector<CancellationToken> tokens) {
    CancellationSource linked;
    // A token that is already cancelled calls back during this loop, so the source may be returned
    // cancelled.
    for (const CancellationToken& token : tokens)
        token.Register(Forever, [weak = std::weak_ptr(linked._state)] {
            if (const auto state = weak.lock()) state->Cancel();
        });
    return linked;
}

CancellationToken CancellationSource::Token() const {
    CancellationToken token;
    token._state = _state;
    return token;
}

bool CancellationSource::IsCancelled() const {
    return _state->cancelled;
}

void CancellationSource::Cancel() const {
    // A callback may replace this source.
    std::shared_ptr(_state)->Cancel();
}

void CancellationSource::CancelAfter(double realSeconds) const {
    CancelLater(_state, realSeconds);
}

Task<> WithCancellation(Task<> task, CancellationToken token) {
    CompletionSource<> cancelled;
    const SubscriptionId id = token.Register(Forever, [cancelled] { cancelled.SetResult(); });
    // Gives the index of the one that ended first: 0 for `task`, 1 for the cancellation.
    const size_t first = co_await WhenAny({task, cancelled.GetTask()});
    // Otherwise each call would leave a callback behind on a token that outlives the task.
    token.Unregister(id);
    if (first != 0) throw TaskCancelled();
    // Has already ended by now; awaiting it passes its failure on to the caller.
    co_await task;
}

} // namespace pitfold
