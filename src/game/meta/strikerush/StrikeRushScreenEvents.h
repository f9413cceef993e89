#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// What the strike rush's screen tells as the player uses it, for those that listen without holding the screen.
/// `UIStrikeRushScreen` raises them.
struct StrikeRushScreenEvents {
    static inline Event<> OnStrikeRushScreenOpened;
    static inline Event<> OnStrikeRushScreenClosed;
    static inline Event<> OnStrikeRushInfoClicked;
    static inline Event<> OnStrikeSeeFirstPositionTooltip;
};

} // namespace pitfold
