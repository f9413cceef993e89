#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Boots the game, and brings it back up after every level.
class IApplication {
public:
    static inline std::shared_ptr<IApplication> Current;

    virtual ~IApplication() = default;

    virtual Task<> Startup() = 0;
    virtual Task<> Reload() = 0;
    virtual void Shutdown() {}
};

} // namespace pitfold
