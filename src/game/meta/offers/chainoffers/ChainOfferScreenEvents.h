#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// The opening and closing of the chain offer's screen, for those that listen without holding the screen.
/// `UIChainOfferScreen` raises them.
struct ChainOfferScreenEvents {
    static inline Event<> OnChainOfferScreenOpened;
    static inline Event<> OnChainOfferScreenClosed;
};

} // namespace pitfold
