#pragma once

#include "core/object/Event.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

/// Raises an event so that a failing subscriber is logged through `logger` and never reaches the code that raised it.
namespace EventSafeInvoker {

template <class... Args>
void SafeInvoke(const Event<Args...>& event, ILogger& logger, const std::type_identity_t<Args>&... arguments) {
    if (!event.HasSubscribers()) return;
    try {
        event.Raise(arguments...);
    } catch (...) {
        logger.LogError(std::current_exception());
    }
}

} // namespace EventSafeInvoker
} // namespace pitfold
