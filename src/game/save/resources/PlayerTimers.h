#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class PlayerState;

/// The player's timed rewards and the wait for the next life, against a clock that the player may set back, as a
/// traveller does or to right a wrong clock. Each timer then keeps what it had left, counted from now: none runs
/// longer than it was granted for, and no life waits longer than one refill.
namespace PlayerTimers {

/// Notes the moment at which a timed reward lengthens one of the timers, before it does. A grant further on than
/// `LongestGap` from the last one keeps what the timers had at that one, which the first clock set back after it gives
/// back.
void NoteGranted(PlayerState& player, DateTime now);

/// Brings the timers back to the clock when it stands before the last grant, forward again by as much once the clock
/// stands again where it stood before, each within the longest that it may run from now; the first time it brings them
/// back after a grant that kept what they had on an earlier clock, each runs on by that too. Records what changed for
/// upload, and tells whether anything did; the clock that it keeps in the state for that may move without it. Once it
/// has run, no timer ends further from now than `LongestRun` and a minute.
bool FollowTheClock(PlayerState& player, DateTime now);

/// As above, and the next life within one refill of now.
bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife);

/// The longest that a timed reward runs from now: no grant takes a timer further.
TimeSpan LongestRun();

/// The longest time between two grants that is taken to have passed on the clock of the first: a clock that has moved
/// on by more may have run ahead, and is not trusted to have run the timers out.
TimeSpan LongestGap();

/// Brings each timer that ends further from the later of now and the last grant than `LongestRun` back to there, as
/// one that a save or the services hand over may. Records what changed for upload, and tells whether anything did.
bool KeepWithinLongestRun(PlayerState& player, DateTime now);

} // namespace PlayerTimers

} // namespace pitfold
