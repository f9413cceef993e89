#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class PlayerState;

/// The player's timed rewards and the wait for the next life, against a clock that the player may set back, as a
/// traveller does or to right a wrong clock. Each timer then keeps what it had left, counted from now: none runs
/// longer than it was granted for, and no life waits longer than one refill.
namespace PlayerTimers {

/// The clock that a moment of play was read on: the services' once they have answered, and until then the device's
/// own, which nothing has checked. A device's clock moved since their last answer, which may stand days off theirs,
/// is the device's own again until they answer once more.
enum class SeenOn { TheServicesClock, TheDevicesOwnClock };

/// The clock that the game's time (`ITime::Default`) stands on now.
SeenOn TheGamesClock();

/// Brings the timers back to the clock when it stands before the latest moment that the game showed them, forward
/// again by as much once the clock stands again where it stood before, each within the longest that it may run from
/// now; set back by more than `LongestGap` from where a move on by more than that took the clock, it is behind only if
/// it stands behind the moment before the move, and the first clock set back after such a move gives back, once, what
/// the timers had before it. Records what changed for upload, and tells whether anything did. Once it has run, no
/// timer ends further from now than `LongestRun` and a minute.
///
/// This form is for timers read or handed over: a save at load, whose clock may still be the device's own until the
/// services first answer, the services' copy, or what goes up to them. It compares `now`, read on the game's clock
/// (`TheGamesClock`), with the latest moment that clock showed, and moves no such moment on, so that a clock that the
/// game does not go by yet takes no moment from them. On the services' clock it first brings back the device's lead,
/// as the form below does, so that what goes up before the game has played on their clock stands on it.
bool FollowTheClock(PlayerState& player, DateTime now);

/// Notes the moment at which a timed reward lengthens one of the timers, before it does, as a moment that the clock
/// it was read on showed them.
void NoteGranted(PlayerState& player, DateTime now, SeenOn seenOn = TheGamesClock());

/// Lengthens `end`, one of the player's granted timers, by `by` from the later of its end and now, as read on the clock
/// `seenOn`. On the device's own clock it also keeps the least end that the timer has on the services' clock, the end
/// it had there with what the grants on the device's clock added, for the services' answer to find (see below).
void Lengthen(PlayerState& player, DateTime& end, TimeSpan by, DateTime now, SeenOn seenOn = TheGamesClock());

/// As the form above, on the clock that the game goes by as it plays or grants, and brings the next life within one
/// refill of now. It also follows the clock that `now` was read on to now, keeping what the timers had before a move on
/// by more than `LongestGap`. Each clock has a latest moment of its own, which only moments read on it move and are
/// compared with: the device's own clock, which may stand days off the services' until they answer or while offline,
/// is set back only behind the latest that it showed itself, and its lead is not taken for the services' clock set
/// back; once theirs stands behind the device's latest moment, a timer lengthened on the device's clock and still
/// running there keeps what it had then, counted from now, and no less than its end on their clock with what those
/// grants added; the others keep their end, and the device's latest moment comes back to theirs, which tells of a
/// change. Once theirs stands ahead of the device's clock as it reads now, a timer lengthened there that ran from a
/// grant there that found it run out, or was lengthened before their clock ever showed the timers, runs on for what it
/// has left on the device's clock, whether or not the timers were held back there. Once theirs stands well before where
/// a set-back of the device's clock took the right clock to stand, that set-back put a lead right: it is let go, and
/// each timer runs on to its end before it where that is still to come on theirs. Otherwise those moments may move
/// without telling of one (see `IsClockWorthKeeping`).
bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife,
                    SeenOn seenOn = TheGamesClock());

/// Moves the wait for the next life to `to` as the game itself does, on whatever clock it runs, so that a hold of the
/// clock set back still gives that wait back; only one brought from elsewhere, as by the services' copy, stands on the
/// right clock already.
void MoveTheLivesWait(PlayerState& player, DateTime to);

/// Tells whether the latest moment that the clock `seenOn` showed the timers has moved since the state was last marked
/// for saving, when it stood at `before`: back, on by `KeepingInterval` or more, or on past the end of a timer. Saved
/// then, a start on a clock set back to before that moment finds no time lived through to run again.
bool IsClockWorthKeeping(const PlayerState& player, DateTime before, SeenOn seenOn = TheGamesClock());

/// Brings the next life no later than one life's wait from `now`, as play does, for a wait that came from elsewhere: a
/// save, the services or a tampered copy. True where it moved.
bool BoundTheNextLife(PlayerState& player, DateTime now, int secondsPerLife);

/// The latest moment that the clock `seenOn` showed the timers.
DateTime LatestSeen(const PlayerState& player, SeenOn seenOn);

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
