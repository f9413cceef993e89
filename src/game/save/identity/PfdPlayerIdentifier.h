#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// Tells the SDK, analytics, crash reporting and listeners who the player is.
class PfdPlayerIdentifier {
public:
    static void SetPlayerIdentifier(const std::string& playerIdentifier);

    static inline Event<std::string> PlayerIdentifierChanged;
};

} // namespace pitfold
