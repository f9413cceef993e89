#pragma once

#include <functional>

#include "core/async/Task.h"

namespace pitfold::TaskUtils {

/// Logs the task's failure, if it ends in one, without waiting for it.
void ListenForErrors(Task<> task);
/// Asks at once and then every 100 ms, even after the caller is gone: the predicate must not capture `this`.
Task<> WaitUntil(std::function<bool()> predicate);

} // namespace pitfold::TaskUtils
