#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Decides when the home screen's first-time explanations are shown: at once while the pop-up manager is off, or else
/// together at the end of the home checks, ahead of the automatic popups.
class IHomeTutorialManager {
public:
    /// Shows a tutorial, and ends when it is over: with true if it was really shown.
    using Request = std::function<Task<bool>()>;

    static inline std::shared_ptr<IHomeTutorialManager> Instance;
    /// Does nothing while there is an instance. The dummy is the one that shows at once.
    static void InitializeInstance(bool isDummy);
    static void Destroy() { Instance.reset(); }

    virtual ~IHomeTutorialManager() = default;

    /// Runs what is queued, and tells whether anything was shown.
    virtual Task<bool> OnHome() = 0;
    virtual Task<> RegisterRequest(Request request) = 0;
};

} // namespace pitfold
