#pragma once

#include "sdk/foundation/Stopwatch.h"

namespace pitfold {

/// How long a screen has been open, without the time that the application spent in the background.
class PopupTimeTracker {
public:
    /// From zero.
    void StartTracking() { _stopwatch.Restart(); }
    void StopTracking() { _stopwatch.Stop(); }
    float GetElapsedSeconds() const { return float(_stopwatch.Elapsed().TotalSeconds()); }

private:
    ForegroundOnlyStopwatch _stopwatch;
};

} // namespace pitfold
