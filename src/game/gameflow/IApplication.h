#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Boots the game, and brings it back up after every level.
class IApplication {
public:
    static inline std::shared_ptr<IApplication> Current;

    /// Shuts the current one down and boots a new one from the first step, as the start-up says how.
    static Task<> Restart();
    static void RestartWith(std::function<Task<>()> restart);

    virtual ~IApplication() = default;

    virtual Task<> Startup() = 0;
    virtual Task<> Reload() = 0;
    virtual void Shutdown() {}
};

} // namespace pitfold
