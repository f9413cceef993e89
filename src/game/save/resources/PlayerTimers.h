#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class PlayerState;

/// The player's timed rewards and the wait for the next life, against a clock that the player may set back, as a
/// traveller does or to right a wrong clock. Each timer then keeps what it had left, counted from now: none runs
/// longer than it was granted for, and no life waits longer than one refill.
namespace PlayerTimers {

/// Notes the moment at which a timed reward lengthens one of the timers, before it does, as a moment that the clock
/// showed them.
void NoteGranted(PlayerState& player, DateTime now);

/// Brings the timers back to the clock when it stands before the latest moment that the game showed them, forward
/// again by as much once the clock stands again where it stood before, each within the longest that it may run from
/// now; set back by more than `LongestGap` from where a move on by more than that took the clock, it is behind only if
/// it stands behind the moment before the move, and the first clock set back after such a move gives back, once, what
/// the timers had before it. Records what changed for upload, and tells whether anything did. Once it has run, no
/// timer ends further from now than `LongestRun` and a minute.
///
/// This form is for timers read or handed over: a save at load, whose clock may still be the device's own until the
/// services first answer, the services' copy, or what goes up to them. It does not move the clock that the timers
/// follow on, so that a clock that the game does not go by yet takes no moment from them.
bool FollowTheClock(PlayerState& player, DateTime now);

/// The clock that a moment of play was read on: the services' once they have answered, and until then the device's
/// own, which nothing has checked.
enum class SeenOn { TheServicesClock, TheDevicesOwnClock };

/// The clock that the game's time (`ITime::Default`) stands on now.
SeenOn TheGamesClock();

/// As above, on the clock that the game goes by as it plays or grants, and brings the next life within one refill of
/// now. On the services' clock it also follows that clock on to now, keeping what the timers had before a move on by
/// more than `LongestGap`; the device's own clock, which may stand days off the services' until they answer, moves it
/// on only at a grant (`NoteGranted`), so that the services' clock behind it is not taken for a clock set back. The
/// clock that it keeps in the state for that may move without telling of a change (see `IsClockWorthKeeping`).
bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife,
                    SeenOn seenOn = SeenOn::TheServicesClock);

/// Tells whether the clock that the timers follow has moved since the state was last marked for saving, when it stood
/// at `before`: back, on by `KeepingInterval` or more, or on past the end of a timer. Saved then, a start on a clock
/// set back to before that moment finds no time lived through to run again.
bool IsClockWorthKeeping(const PlayerState& player, DateTime before);

/// The longest that the clock that the timers follow moves on as the game plays before it is worth saving.
TimeSpan KeepingInterval();

/// The longest that a timed reward runs from now: no grant takes a timer further.
TimeSpan LongestRun();

/// The longest move on of the clock that is taken to be time that passed: a clock that has moved on by more may have
/// run ahead, and is not trusted to have run the timers out.
TimeSpan LongestGap();

/// Brings each timer that ends further from the later of now and the clock that the timers follow than `LongestRun`
/// back to there, as one that a save or the services hand over may. Records what changed for upload, and tells
/// whether anything did.
bool KeepWithinLongestRun(PlayerState& player, DateTime now);

} // namespace PlayerTimers

} // namespace pitfold
