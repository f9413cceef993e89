#pragma once

#include "core/object/Event.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

/// How screens tell the pop-up manager what the player saw and did in them.
class AnalyticsEvents {
public:
    static void RaiseCtaClicked() { CtaClicked.Raise(); }
    static void RaiseProductPresented(const StoreProduct& product) { ProductPresented.Raise(product); }

    static inline Event<> CtaClicked;
    static inline Event<StoreProduct> ProductPresented;
};

} // namespace pitfold
