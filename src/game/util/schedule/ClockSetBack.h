#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// The device's clock is the player's to move: a traveller sets it back, and so does a player who rights a clock that
/// ran ahead. A moment that the game stamped by it may then lie ahead of it. Read as the clock now stands, such a
/// stamp was made now, so that nothing waits longer, or runs longer, than it would have.
struct ClockSetBack {
    /// Moves a stamp that lies ahead of `now` back to it, and tells whether it did.
    static bool Settle(DateTime& stamp, DateTime now) {
        if (stamp <= now) return false;
        stamp = now;
        return true;
    }
};

} // namespace pitfold
