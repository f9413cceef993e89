#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Timer;

/// Ticks every running `Timer`. The first timer creates it, and it survives scene loads.
class TimerUpdater : public Component {
public:
    static void RegisterTimer(Ref<Timer> timer);
    static void UnregisterTimer(Ref<Timer> timer);

private:
    void Update() override;
    void OnFocus(bool focused) override;

    static inline Ref<TimerUpdater> _instance;

    /// Unregistering leaves a gap until the next tick, so that a listener may stop any timer during the walk.
    std::vector<Ref<Timer>> _activeTimers;
};

} // namespace pitfold
