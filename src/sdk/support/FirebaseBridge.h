#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Starts `MobileAnalytics` and `CrashReporter`.
class FirebaseBridge {
public:
    /// Whether they came up. Only the first call does anything.
    static Task<bool> TryInitializeAsync();
};

} // namespace pitfold
