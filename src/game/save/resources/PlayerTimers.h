#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class PlayerState;

/// The player's timed rewards and the wait for the next life, against a clock that the player may set back, as a
/// traveller does or to right a wrong clock. Each timer then keeps what it had left, counted from now: none runs
/// longer than it was granted for, and no life waits longer than one refill.
namespace PlayerTimers {

/// Notes the moment at which a timed reward lengthens one of the timers.
void NoteGranted(PlayerState& player, DateTime now);

/// Brings the timers back to the clock when it stands before the last grant, and the next life within one refill of
/// now. Records what changed for upload, and tells whether anything did.
bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife);

} // namespace PlayerTimers

} // namespace pitfold
