#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Tells the store when to save.
class ISaveNotifier {
public:
    /// Gets the name of the moment.
    using Listener = std::function<Task<>(std::string source)>;

    virtual ~ISaveNotifier() = default;
    virtual void Subscribe(Listener listener) = 0;
};

} // namespace pitfold
