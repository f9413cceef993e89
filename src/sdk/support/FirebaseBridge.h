#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Starts `MobileAnalytics` and `CrashReporter`.
class FirebaseBridge {
public:
    /// Whether they came up. It may be called any number of times.
    static Task<bool> TryInitializeAsync();
};

} // namespace pitfold
