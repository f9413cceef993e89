#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// What a feature that sells a premium pass tells the rest of the game of it, through its registration.
struct PremiumPassHooks {
    /// Its remote switch is on.
    std::function<bool()> IsOffered;
    /// The player holds it, as far as the feature of this scene knows.
    std::function<bool()> IsHeld;
    /// The lives that it adds to the usual maximum. Read from the saved pass, which is known as soon as the save
    /// opens, so that lives clamped before the feature is up keep the bonus.
    std::function<int()> ExtraLives;
};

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
