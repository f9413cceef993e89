#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// The engine's pause, focus and quit notifications, for code that is not in the scene. Asking for them the first time
/// makes the hidden object that receives them.
class ApplicationEvents {
public:
    static Event<bool>& ApplicationPaused();
    static Event<bool>& ApplicationFocused();
    static Event<>& ApplicationQuit();

private:
    /// The hidden object that receives them.
    class ApplicationEventBroadcaster;

    struct Events {
        Event<bool> Paused;
        Event<bool> Focused;
        Event<> Quit;
    };
    static Events& Get();
};

/// Seconds since start-up without those spent in the background: the clock of the ads' own measurements.
class GameClock {
public:
    static double UnpausedUnscaledTime();
    static inline double BackgroundTime = 0;

    /// Once, early in the run: from then on, pauses are counted.
    static void Init();
    static void OnApplicationPause(bool pauseStatus);

private:
    static inline double _lastPauseTimestamp = 0;
    static inline bool _isPausedCalled = false;
    static inline bool _isInitialized = false;
};

} // namespace pitfold
