#pragma once

#include <algorithm>
#include <optional>

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// A stamp that a start found ahead of the device's clock, as it stood then, and when the clock was found before it.
struct StampAheadOfTheClock {
    DateTime Stamp;
    DateTime FoundAt;

    void Describe(Fields& fields) {
        fields("Stamp", Stamp);
        fields("FoundAt", FoundAt);
    }
};

/// The device's clock is the player's to move: a traveller sets it back, and so does a player who rights a clock that
/// ran ahead. A moment that the game stamped by it may then lie ahead of it. Read as the clock now stands, such a
/// stamp was made now, so that nothing waits longer, or runs longer, than it would have.
struct ClockSetBack {
    /// How long the clock may stand before a kept stamp and still come back to it: a clock that has stood behind it
    /// for a day is the one that the player lives by, and the stamp came from a clock that ran ahead.
    static TimeSpan LongestStay() { return TimeSpan::FromDays(1); }

    /// Moves a stamp that lies ahead of `now` back to it, and tells whether it did.
    static bool Settle(DateTime& stamp, DateTime now) {
        if (stamp <= now) return false;
        stamp = now;
        return true;
    }

    /// As `Settle`, keeping the stamp as it stood in `ahead`: once the clock comes back to it, within a day of
    /// standing behind it, the stamp stands again, so that a clock set back and put right leaves what the right
    /// clock stamped, and nothing shows again before its rule says. Tells whether either changed.
    static bool Follow(DateTime& stamp, std::optional<StampAheadOfTheClock>& ahead, DateTime now) {
        bool changed = false;
        if (ahead && now >= ahead->Stamp) {
            stamp = std::max(stamp, ahead->Stamp);
            ahead.reset();
            changed = true;
        } else if (ahead && now - ahead->FoundAt >= LongestStay()) {
            ahead.reset();
            changed = true;
        }
        if (stamp <= now) return changed;
        if (ahead)
            ahead->Stamp = std::max(ahead->Stamp, stamp);
        else
            ahead = StampAheadOfTheClock{.Stamp = stamp, .FoundAt = now};
        stamp = now;
        return true;
    }
};

} // namespace pitfold
