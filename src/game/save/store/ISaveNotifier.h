#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Tells the store when to save.
class ISaveNotifier {
public:
    /// Gets the name of the moment, and whether its save may wait for others to join it. One that cannot wait is for
    /// a moment that the player sees at once, such as a won level, which a kill right after it must not take back.
    using Listener = std::function<Task<>(std::string source, bool canWait)>;

    virtual ~ISaveNotifier() = default;
    virtual void Subscribe(Listener listener) = 0;
};

} // namespace pitfold
