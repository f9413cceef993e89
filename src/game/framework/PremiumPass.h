#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// The premium pass as the home, the profile, the lives and the player's segment see it: the golden name and the
/// profile's items of its holders, and the extra lives. With no feature selling one, nobody holds it.
class PremiumPass {
public:
    static bool IsOffered();
    static bool IsHeld();
    static int ExtraLives();

    /// Told when the player has just bought it on this device.
    static inline Event<> Bought;
};

} // namespace pitfold
