#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

/// Ends when `event` is next raised, and is cancelled if the event is destroyed first.
template <class... Args>
Task<> NextRaise(Event<Args...>& event) {
    const CompletionSource<> raised;
    const auto id = std::make_shared<SubscriptionId>();
    *id = event.Subscribe(Forever, [&event, raised, id] {
        const CompletionSource<> waiter = raised;
        event.Unsubscribe(*id);
        waiter.SetResult();
    });
    return raised.GetTask();
}

} // namespace pitfold
