#pragma once

#include "platform/services/EventJournal.h"

namespace pitfold {

/// Stands in for an install-attribution service: it keeps the events in memory and sends nothing.
struct Attribution {
    static inline EventJournal Events;
};

} // namespace pitfold
