#pragma once

#include <functional>
#include <vector>

namespace pitfold {

/// Keeps released things for reuse, last in first out. `Item` is a `Ref` or a smart pointer; one that tests false
/// when its turn comes (its node was destroyed meanwhile) is skipped.
template <class Item>
class Pool {
public:
    struct Hooks {
        std::function<Item()> Create;
        std::function<void(const Item&)> OnTake;
        std::function<void(const Item&)> OnRelease;
        /// For what is released into a full pool, or left in it at `Clear`.
        std::function<void(const Item&)> OnDiscard;
    };

    Pool() = default;
    explicit Pool(Hooks hooks, size_t capacity = 1000) : _hooks(std::move(hooks)), _capacity(capacity) {}

    Item Take() {
        Item item{};
        while (!item && !_idle.empty()) {
            item = std::move(_idle.back());
            _idle.pop_back();
        }
        if (!item) item = _hooks.Create();
        if (item && _hooks.OnTake) _hooks.OnTake(item);
        return item;
    }

    /// Releasing the same item twice is harmless.
    void Release(Item item) {
        if (!item || std::ranges::find(_idle, item) != _idle.end()) return;
        if (_hooks.OnRelease) _hooks.OnRelease(item);
        if (_idle.size() < _capacity)
            _idle.push_back(std::move(item));
        else if (_hooks.OnDiscard)
            _hooks.OnDiscard(item);
    }

    void Clear() {
        for (const Item& item : std::exchange(_idle, {}))
            if (item && _hooks.OnDiscard) _hooks.OnDiscard(item);
    }

    size_t IdleCount() const { return _idle.size(); }

private:
    Hooks _hooks;
    size_t _capacity = 0;
    std::vector<Item> _idle;
};

} // namespace pitfold
