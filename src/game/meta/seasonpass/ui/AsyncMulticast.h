#pragma once

#include <functional>
#include <vector>

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

/// Handlers called in the order they were added, of which the caller awaits the last one's task: the others run on by
/// themselves. A handler ends with its owner.
template <class Result, class... Args>
class AsyncMulticast {
public:
    using Handler = std::function<Task<Result>(Args...)>;

    void Add(Owner owner, Handler handler) { _handlers.push_back({owner, std::move(handler)}); }
    void Remove(Owner owner) {
        std::erase_if(_handlers, [&](const Entry& entry) { return entry.owner.Handle() == owner.Handle(); });
    }
    bool HasHandlers() const {
        return std::ranges::any_of(_handlers, [](const Entry& entry) { return entry.owner.IsAlive(); });
    }

    /// Nothing to await when no handler is left.
    Task<Result> Raise(Args... args) {
        std::erase_if(_handlers, [](const Entry& entry) { return !entry.owner.IsAlive(); });
        const std::vector<Entry> handlers = _handlers;
        Task<Result> last;
        for (const Entry& entry : handlers) last = entry.handler(args...);
        return last;
    }

private:
    struct Entry {
        Owner owner;
        Handler handler;
    };
    std::vector<Entry> _handlers;
};

} // namespace pitfold
