#pragma once

#include "core/async/Wait.h"

namespace pitfold {

/// Listens, ticks and steps a coroutine for as long as the lifetime that it is started with, counting each.
class LifetimeProbe {
public:
    static inline Event<> Ring;

    void Start(Owner lifetime, const Object& scope) {
        Ring.Subscribe(lifetime, [this] { ++Heard; });
        CallRepeating(lifetime, 1, 1, [this] { ++Ticks; });
        (void)Step(scope, this);
    }
    /// Rings once; what is still alive hears it.
    std::array<int, 3> Counts() {
        Ring.Raise();
        return {Heard, Ticks, Steps};
    }

    int Heard = 0;
    int Ticks = 0;
    int Steps = 0;

private:
    static Task<> Step(const Object& scope, LifetimeProbe* probe) {
        while (true) {
            co_await WaitSeconds(1);
            ++probe->Steps;
        }
    }
};

} // namespace pitfold
