#pragma once

#include "core/async/Task.h"
#include "game/util/async/Timer.h"

namespace pitfold {

/// The countdown to the end of a strike rush, on the strike rush's clock.
class StrikeRushTimer final : public Timer {
protected:
    DateTime GetCurrentDateTime() const override;
};

/// Something that a view model asks its one view to play, and waits for. Nobody listening, or a listener that has
/// gone, answers at once.
template <class... Args>
class AnimationRequest {
public:
    void Listen(Owner owner, std::function<Task<>(Args...)> handler) {
        _owner = owner;
        _handler = std::move(handler);
    }
    void Clear() { _handler = nullptr; }
    bool HasListener() const { return _handler && _owner.IsAlive(); }
    Task<> operator()(Args... arguments) const {
        if (!HasListener()) return {};
        return _handler(arguments...);
    }

private:
    Owner _owner;
    std::function<Task<>(Args...)> _handler;
};

} // namespace pitfold
