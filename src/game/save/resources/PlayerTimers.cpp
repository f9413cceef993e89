#include "game/save/resources/PlayerTimers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/ValueBounds.h"
#include "core/time/Clock.h"

#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold::PlayerTimers {
namespace {

/// The timers that a timed reward lengthens: each holds its end.
struct GrantedTimer {
    DateTime PlayerState::* End;
    GameRecordType Record;
    /// Where a grant on a clock that leapt ahead keeps its end.
    DateTime TimersBeforeALeap::* Kept = nullptr;
    /// Where the least end that grants on the device's own clock leave it on the services' is kept.
    DateTime TimersGrantedOnTheDevice::* Least = nullptr;
    /// Where the end that the latest of those grants left it at is kept.
    DateTime TimersGrantedOnTheDevice::*LeftAt = nullptr;
    /// Where the moment of the latest of those grants that found it run out is kept.
    DateTime TimersGrantedOnTheDevice::*Started = nullptr;
    /// Where its end before a set-back of the device's own clock is kept.
    DateTime TimersBeforeASetBack::*BeforeSetBack = nullptr;
    /// Where the moment of the first grant on the device's own clock, and the end before it, are kept.
    DateTime TimersGrantedOnTheDevice::*FirstGranted = nullptr;
    DateTime TimersGrantedOnTheDevice::*Before = nullptr;
    /// Where the hold of a clock set back left it, where the latest grant on that clock left it, and where that clock
    /// first moved on after that grant.
    DateTime TimersHeldBack::*Held = nullptr;
    DateTime TimersHeldBack::*HeldGranted = nullptr;
    DateTime TimersHeldBack::*HeldMovedOn = nullptr;
    /// Where its end as the services' clock last showed it is kept, and where the game has moved it since.
    DateTime TimersShownOnTheServicesClock::*Shown = nullptr;
    DateTime TimersShownOnTheServicesClock::*ShownMoved = nullptr;
    int64_t TimersShownOnTheServicesClock::*ShownAdded = nullptr;
};

constexpr GrantedTimer GrantedTimers[] = {
    {&PlayerState::UnlimitedLivesTimer, GameRecordType::UpdateUnlimitedLivesTimer,
     &TimersBeforeALeap::UnlimitedLivesTimer, &TimersGrantedOnTheDevice::UnlimitedLivesTimer,
     &TimersGrantedOnTheDevice::UnlimitedLivesTimerEnd, &TimersGrantedOnTheDevice::UnlimitedLivesTimerStarted,
     &TimersBeforeASetBack::UnlimitedLivesTimer, &TimersGrantedOnTheDevice::UnlimitedLivesTimerFirstGranted,
     &TimersGrantedOnTheDevice::UnlimitedLivesTimerBefore, &TimersHeldBack::UnlimitedLivesTimer,
     &TimersHeldBack::UnlimitedLivesTimerGranted, &TimersHeldBack::UnlimitedLivesTimerMovedOn,
     &TimersShownOnTheServicesClock::UnlimitedLivesTimer,
     &TimersShownOnTheServicesClock::UnlimitedLivesTimerMoved,
     &TimersShownOnTheServicesClock::UnlimitedLivesTimerAdded},
    {&PlayerState::UnlimitedBonusChronoTimer, GameRecordType::UpdateUnlimitedBonusChronoTimer,
     &TimersBeforeALeap::UnlimitedBonusChronoTimer, &TimersGrantedOnTheDevice::UnlimitedBonusChronoTimer,
     &TimersGrantedOnTheDevice::UnlimitedBonusChronoTimerEnd,
     &TimersGrantedOnTheDevice::UnlimitedBonusChronoTimerStarted, &TimersBeforeASetBack::UnlimitedBonusChronoTimer,
     &TimersGrantedOnTheDevice::UnlimitedBonusChronoTimerFirstGranted,
     &TimersGrantedOnTheDevice::UnlimitedBonusChronoTimerBefore, &TimersHeldBack::UnlimitedBonusChronoTimer,
     &TimersHeldBack::UnlimitedBonusChronoTimerGranted, &TimersHeldBack::UnlimitedBonusChronoTimerMovedOn,
     &TimersShownOnTheServicesClock::UnlimitedBonusChronoTimer,
     &TimersShownOnTheServicesClock::UnlimitedBonusChronoTimerMoved,
     &TimersShownOnTheServicesClock::UnlimitedBonusChronoTimerAdded},
    {&PlayerState::UnlimitedBonusLightningTimer, GameRecordType::UpdateUnlimitedBonusLightningTimer,
     &TimersBeforeALeap::UnlimitedBonusLightningTimer, &TimersGrantedOnTheDevice::UnlimitedBonusLightningTimer,
     &TimersGrantedOnTheDevice::UnlimitedBonusLightningTimerEnd,
     &TimersGrantedOnTheDevice::UnlimitedBonusLightningTimerStarted,
     &TimersBeforeASetBack::UnlimitedBonusLightningTimer,
     &TimersGrantedOnTheDevice::UnlimitedBonusLightningTimerFirstGranted,
     &TimersGrantedOnTheDevice::UnlimitedBonusLightningTimerBefore, &TimersHeldBack::UnlimitedBonusLightningTimer,
     &TimersHeldBack::UnlimitedBonusLightningTimerGranted, &TimersHeldBack::UnlimitedBonusLightningTimerMovedOn,
     &TimersShownOnTheServicesClock::UnlimitedBonusLightningTimer,
     &TimersShownOnTheServicesClock::UnlimitedBonusLightningTimerMoved,
     &TimersShownOnTheServicesClock::UnlimitedBonusLightningTimerAdded},
    {&PlayerState::SpecialItemX2Timer, GameRecordType::UpdateSpecialItem_x2Timer,
     &TimersBeforeALeap::SpecialItemX2Timer, &TimersGrantedOnTheDevice::SpecialItemX2Timer,
     &TimersGrantedOnTheDevice::SpecialItemX2TimerEnd, &TimersGrantedOnTheDevice::SpecialItemX2TimerStarted,
     &TimersBeforeASetBack::SpecialItemX2Timer, &TimersGrantedOnTheDevice::SpecialItemX2TimerFirstGranted,
     &TimersGrantedOnTheDevice::SpecialItemX2TimerBefore, &TimersHeldBack::SpecialItemX2Timer,
     &TimersHeldBack::SpecialItemX2TimerGranted, &TimersHeldBack::SpecialItemX2TimerMovedOn,
     &TimersShownOnTheServicesClock::SpecialItemX2Timer,
     &TimersShownOnTheServicesClock::SpecialItemX2TimerMoved,
     &TimersShownOnTheServicesClock::SpecialItemX2TimerAdded},
};

/// The timers that a clock set back holds back and the right clock gives back: the granted ones, and the wait for the
/// next life, which would otherwise be cut to one life's wait on the clock set back and be over once the clock is right,
/// filling the stock early.
constexpr GrantedTimer HeldTimers[] = {
    GrantedTimers[0], GrantedTimers[1], GrantedTimers[2], GrantedTimers[3],
    {.End = &PlayerState::LivesTimer, .Record = GameRecordType::UpdateLives, .Held = &TimersHeldBack::LivesTimer},
};

/// The backend's answers move the game's clock by a little each time: only a clock set back by more counts.
const TimeSpan Slack = TimeSpan::FromMinutes(1);

/// The longest that a clock is taken to have been set back by, in seconds: a century.
constexpr int64_t LongestSetBack = int64_t(100) * 366 * 24 * 3600;

/// Moves a timer as the game itself does, following the clock: one that still stood where the grants on the device's
/// own clock left it stands there still, so that only an end brought from elsewhere, as by a download, no longer
/// matches. Records the change for upload.
void MoveTimer(PlayerState& player, const GrantedTimer& timer, DateTime to, DateTime now) {
    DateTime& end = player.*timer.End;
    if (timer.LeftAt && player.TimersGrantedOnDevice) {
        DateTime& leftAt = *player.TimersGrantedOnDevice.*timer.LeftAt;
        if (leftAt == end) leftAt = to;
    }
    if (timer.Held && player.TimersHeld) {
        DateTime& held = *player.TimersHeld.*timer.Held;
        if (held == end) held = to;
        if (timer.HeldGranted) {
            DateTime& granted = *player.TimersHeld.*timer.HeldGranted;
            if (granted == end) {
                // Where the clock moved on after the grant moves with it, so that it is read against the same clock.
                DateTime& movedOn = *player.TimersHeld.*timer.HeldMovedOn;
                if (movedOn != DateTime()) movedOn += to - end;
                granted = to;
            }
        }
    }
    if (timer.ShownMoved && player.TimersShownOnServicesClock) {
        DateTime& moved = *player.TimersShownOnServicesClock.*timer.ShownMoved;
        if (moved == end) moved = to;
    }
    end = to;
    player.AddToRecordData(timer.Record, now);
}

/// Moves a timer forward again as the clock put right gives back what a hold of the clock set back held. A grant on
/// that clock counted the least end on the services' clock, and the end before it, from the end held back: should the
/// timer still stand where that grant left it, both move on with it, so that their answer finds them on the clock put
/// right. A set-back from a moment that only the device's clock showed counted them from the end before it instead,
/// which needs no moving.
void GiveBack(PlayerState& player, const GrantedTimer& timer, DateTime to, DateTime now) {
    const DateTime end = player.*timer.End;
    if (timer.Least && to > end && !player.TimersBeforeSetBack && player.TimersHeld && player.TimersGrantedOnDevice &&
        *player.TimersHeld.*timer.HeldGranted == end && *player.TimersGrantedOnDevice.*timer.LeftAt == end) {
        const TimeSpan by = to - end;
        for (DateTime TimersGrantedOnTheDevice::*kept : {timer.Least, timer.Before}) {
            DateTime& at = *player.TimersGrantedOnDevice.*kept;
            if (at != DateTime() && at <= DateTime::MaxValue() - by) at += by;
        }
    }
    MoveTimer(player, timer, to, now);
}

/// Whether a hold of the clock set back moves the timer forward again: it still stands where the hold left it, or
/// nothing tells where that was.
bool WasHeld(const PlayerState& player, const GrantedTimer& timer) {
    if (!timer.Held || !player.TimersHeld) return true;
    const DateTime held = *player.TimersHeld.*timer.Held;
    // An older save's hold noted no wait for the next life.
    return held == player.*timer.End || (timer.End == &PlayerState::LivesTimer && held == DateTime());
}

/// Keeps, once the clock stands too far on from the latest that the timers saw to be time that passed, what each timer
/// that was running then had, if it has run out on this clock. Should this clock be one that ran ahead, the player
/// lived by the other, and a start back on it gives that time back; should it be the right one, that time is over on
/// it, and only a clock set back to before the move finds it again. A timer still running here was never lost, and is
/// left to the clock that it runs on. What an earlier such move kept stays as it is, and is what a clock put right
/// gives back: the timers then ran on the clock before that move, and the later move starts from one already ahead.
/// Tells whether it kept any.
bool KeepTheTimersBeforeALeap(PlayerState& player, DateTime now) {
    if (player.TimersBeforeLeap) return false;
    TimersBeforeALeap kept{.Clock = std::max(player.TimersClock, player.TimersDeviceClock), .Landing = now};
    bool any = false;
    for (const GrantedTimer& timer : GrantedTimers) {
        const DateTime end = player.*timer.End;
        if (end <= kept.Clock || end > now) continue;
        kept.*timer.Kept = end;
        any = true;
    }
    player.TimersBeforeLeap = any ? std::optional(kept) : std::nullopt;
    return any;
}

/// Once the clock is set back to before such a move, each timer kept then runs on for what it had on that earlier
/// clock, counted from now, on top of what the set-back left it: the time granted on the later clock ran there, while
/// what was kept had run out there, so neither counts the other's time. It is taken once, whatever it gives, as the
/// clock that it is taken on is the one that the timers follow from then on.
void TakeBackTheTimersBeforeALeap(PlayerState& player, DateTime now) {
    if (!player.TimersBeforeLeap) return;
    const TimersBeforeALeap kept = *std::exchange(player.TimersBeforeLeap, std::nullopt);
    const TimeSpan behind = std::max(kept.Clock - now, TimeSpan::Zero());
    for (const GrantedTimer& timer : GrantedTimers) {
        const DateTime keptEnd = kept.*timer.Kept;
        if (keptEnd <= kept.Clock || keptEnd - behind <= now) continue;
        const TimeSpan left = keptEnd - behind - now;
        const DateTime end = player.*timer.End;
        MoveTimer(player, timer, end > now ? end + left : now + left, now);
    }
}

/// Moves the clock that the timers follow on to now, keeping what they had before a move too long to be time that
/// passed. Tells whether it kept any.
bool MoveOn(PlayerState& player, DateTime now, DateTime PlayerState::* mark) {
    if (now <= player.*mark) return false;
    // A leap is measured from the latest moment that either clock showed: a clock that the game went by meanwhile
    // ran the timers through the time in between.
    const DateTime latest = std::max(player.TimersClock, player.TimersDeviceClock);
    const bool kept = latest != DateTime() && now - latest > LongestGap() && KeepTheTimersBeforeALeap(player, now);
    player.*mark = now;
    return kept;
}

/// Where the latest moment that a clock showed the timers is kept.
DateTime PlayerState::* MarkOf(SeenOn seenOn) {
    return seenOn == SeenOn::TheDevicesOwnClock ? &PlayerState::TimersDeviceClock : &PlayerState::TimersClock;
}

/// A timer that a grant on a clock set back left where it stands, and where that clock stood as it next moved on.
struct GrantedBeforeAMove {
    DateTime PlayerState::*End;
    DateTime MovedOnFrom;
};

/// A timer that the device's clock behind the services' carried over to theirs, and where it ends on their clock.
struct CarriedTimer {
    DateTime PlayerState::*End;
    GameRecordType Record;
    DateTime Carried;
};

/// A timer, and the latest that it may end on the services' clock at their answer.
struct CappedTimer {
    DateTime PlayerState::*End;
    GameRecordType Record;
    DateTime Cap;
    /// The earliest that it may end there, once their clock stands no earlier than the moment at which it last showed
    /// it: it ran on from the end that they showed, and what was claimed on the device's clock since was claimed no
    /// earlier than that moment. None otherwise.
    DateTime Floor;
};

/// The latest that each timer may end on the services' clock at their answer `now`, where it still stands where the
/// game moved it since their clock last showed it: from the end that they showed, it ran on their clock, and a grant
/// on the device's clock since was made no later than now, so that each runs once from no later than that. Whatever
/// the device's clock did between, no claim runs for longer than it gave, nor does a move ahead of the device's clock
/// take from a timer what it still had on theirs.
std::vector<CappedTimer> TheLatestEndsOnTheirClock(const PlayerState& player, DateTime now) {
    std::vector<CappedTimer> capped;
    if (!player.TimersShownOnServicesClock) return capped;
    const TimersShownOnTheServicesClock& shown = *player.TimersShownOnServicesClock;
    for (const GrantedTimer& timer : GrantedTimers) {
        if (player.*timer.End != shown.*timer.ShownMoved) continue;
        const DateTime end = shown.*timer.Shown;
        // A saved file may hold anything: what it cannot have added bounds nothing.
        const int64_t seconds = shown.*timer.ShownAdded;
        if (seconds < 0 || seconds > LongestSetBack) continue;
        const TimeSpan added = TimeSpan::FromSeconds(double(seconds));
        const DateTime from = added > TimeSpan::Zero() ? std::max(end, now) : end;
        if (from > DateTime::MaxValue() - added) continue;
        // Their clock runs on from the moment at which it showed the timers, whatever the device's did: an end that
        // they showed still to come is still to come there, however far a clock moved ahead offline ran it out on the
        // device, and what was claimed since runs on top of it, or from that moment where it had run out. A moment
        // past now, at which their clock stood ahead, bounds nothing, nor an end further on than any grant reaches
        // from now, which they cannot have shown; while the timers are held back, the hold measures them instead.
        const DateTime longest = std::min(now, DateTime::MaxValue() - LongestRun()) + LongestRun();
        DateTime floor;
        if (shown.Clock != DateTime() && shown.Clock <= now && end <= longest)
            floor = std::min(std::max(end, shown.Clock) + added, longest);
        capped.push_back({timer.End, timer.Record, from + added, floor});
    }
    return capped;
}

/// Notes the timers as the services' clock shows them now, once nothing is held back, or, before it has shown them
/// once, as a player who was never granted one has them: none on any clock. Tells whether that changed.
bool NoteShownOnTheirClock(PlayerState& player, SeenOn seenOn, DateTime now) {
    if (player.TimersSetBackSeconds != 0) return false;
    if (seenOn == SeenOn::TheDevicesOwnClock &&
        (player.TimersShownOnServicesClock || player.TimersClock != DateTime() ||
         std::ranges::any_of(GrantedTimers, [&](const GrantedTimer& t) { return player.*t.End != DateTime(); })))
        return false;
    TimersShownOnTheServicesClock shown;
    for (const GrantedTimer& timer : GrantedTimers) {
        shown.*timer.Shown = player.*timer.End;
        shown.*timer.ShownMoved = player.*timer.End;
    }
    // The moment stays the earliest that showed them so, which nothing claimed since came before.
    if (player.TimersShownOnServicesClock) shown.Clock = player.TimersShownOnServicesClock->Clock;
    if (player.TimersShownOnServicesClock == shown) return false;
    shown.Clock = seenOn == SeenOn::TheServicesClock ? now : DateTime();
    player.TimersShownOnServicesClock = shown;
    return true;
}

/// Brings each timer still running that ends past the latest that it may end on the services' clock back to there,
/// and, once nothing is held back, each that ends before the earliest forward to there. Tells whether any moved.
bool KeepWithinWhatWasGiven(PlayerState& player, const std::vector<CappedTimer>& capped, DateTime now) {
    bool changed = false;
    for (const CappedTimer& timer : capped) {
        for (const GrantedTimer& granted : GrantedTimers) {
            if (granted.End != timer.End) continue;
            const DateTime end = player.*timer.End;
            if (end > timer.Cap && end > now) {
                MoveTimer(player, granted, std::max(timer.Cap, now), now);
                changed = true;
            } else if (timer.Floor != DateTime() && player.TimersSetBackSeconds == 0 && end < timer.Floor &&
                       timer.Floor > now) {
                MoveTimer(player, granted, timer.Floor, now);
                changed = true;
            }
        }
    }
    return changed;
}

/// Once the services' clock stands ahead of the device's own, which read the time that the timers lengthened there had
/// left, each such timer still running on the device's clock runs on for what it has left there, counted from now.
/// That holds for the whole of a timer whose every end since stood on the device's clock: one lengthened before the
/// services ever showed the timers, or one that a grant there found run out, so that it ran from that grant. One that
/// ran on through every grant there ran on from an end on the services' clock: it stands right where that end was still
/// to come on their clock at the first of those grants, and otherwise runs for what those grants added from that
/// moment on theirs. One that no longer stands where those grants left it, as one that a download brought, is right as
/// it stands. The device's clock behind theirs is read as it stands now, so that time lived on it since its latest
/// moment is not given again. While a set-back is held, the clock come right moves such a timer on by as much as it
/// moves the timers that it held back: until then, it stands short of its end by as much. Returns the timers carried
/// over.
std::vector<CarriedTimer> CarryOverTheDevicesLag(PlayerState& player, const TimersGrantedOnTheDevice& granted,
                                                 DateTime now) {
    std::vector<CarriedTimer> carried;
    const DateTime device = std::max(player.TimersDeviceClock, Clock::UtcNow());
    if (now - device <= Slack || player.TimersSetBackSeconds < 0 || player.TimersSetBackSeconds > LongestSetBack)
        return carried;
    const TimeSpan lag = TimeSpan::FromSeconds(std::floor((now - device).TotalSeconds()));
    const TimeSpan held = TimeSpan::FromSeconds(double(player.TimersSetBackSeconds));
    const bool neverOnTheirs = player.TimersClock == DateTime();
    for (const GrantedTimer& timer : GrantedTimers) {
        DateTime& end = player.*timer.End;
        const DateTime least = granted.*timer.Least;
        if (least == DateTime() || end <= device || end != granted.*timer.LeftAt) continue;
        DateTime onTheirs;
        if (neverOnTheirs || granted.*timer.Started != DateTime()) {
            onTheirs = std::min(end, DateTime::MaxValue() - lag) + lag;
        } else {
            // It ran on through every grant there from an end on the services' clock; should that end have passed on
            // their clock by the first of those grants, the grants ran from that moment on theirs.
            const DateTime first = granted.*timer.FirstGranted;
            if (first == DateTime() || first > DateTime::MaxValue() - lag) continue;
            const TimeSpan added = least - std::max(granted.*timer.Before, DateTime() + TimeSpan::FromSeconds(1));
            const DateTime fromTheFirst = first + lag;
            if (added <= TimeSpan::Zero() || fromTheFirst > DateTime::MaxValue() - added) continue;
            onTheirs = fromTheFirst + added;
            if (onTheirs - held <= end) continue;
        }
        MoveTimer(player, timer, onTheirs - held, now);
        carried.push_back({timer.End, timer.Record, onTheirs});
    }
    return carried;
}

/// Brings each timer carried over from the device's clock to its end on the services' once no set-back is held, where
/// a set-back let go without moving it on left it short. Tells whether any moved.
bool EndTheCarried(PlayerState& player, const std::vector<CarriedTimer>& carried, DateTime now) {
    if (player.TimersSetBackSeconds != 0) return false;
    bool changed = false;
    for (const CarriedTimer& timer : carried) {
        DateTime& end = player.*timer.End;
        if (end >= timer.Carried) continue;
        end = timer.Carried;
        player.AddToRecordData(timer.Record, now);
        changed = true;
    }
    return changed;
}

/// Once the services' clock stands well before where the right clock was taken to stand when the device's own clock
/// was set back from a moment that only it had shown, that clock stood ahead of theirs, and the set-back put it right:
/// the right clock is theirs, and nothing is held back any more, so that no time is given again once their clock
/// reaches that moment. Each timer runs on to the end it had before the set-back where that end is still to come on
/// their clock, so that the move back takes nothing from a timer that ran there; one that a grant on the device's clock
/// lengthened ran on that clock, and runs to no more than its end on theirs with what those grants added. The same
/// holds of a set-back that the device's own clock let go before they answered: it gave back what it held as if that
/// clock were right, and one that ran out there may still run on theirs. Each timer that still stands where a grant on
/// the clock set back left it, and after which that clock moved on, is named in `grantedBeforeALead` with where that
/// clock stood as it moved on: the lead that the device's clock has at their answer may have come with that move.
/// Tells whether anything changed.
bool LetGoOfALeadPutRight(PlayerState& player, DateTime now, std::vector<GrantedBeforeAMove>& grantedBeforeALead) {
    const std::optional<TimersBeforeASetBack> kept = player.TimersBeforeSetBack;
    if (!kept) return false;
    const bool letGo = kept->LetGoAt != DateTime();
    if (letGo) {
        player.TimersBeforeSetBack.reset();
        if (player.TimersSetBackSeconds != 0 || kept->LetGoAt - now <= Slack) return true;
    } else {
        if (player.TimersSetBackSeconds <= 0 || player.TimersSetBackSeconds > LongestSetBack ||
            player.TimersRightClock - now <= Slack)
            return false;
        player.TimersBeforeSetBack.reset();
        player.TimersSetBackSeconds = 0;
        player.TimersRightClock = DateTime();
        // The set-back took the clock back from a lead. A clock set back that never moved on after a grant still
        // stands as it stood at the grant, and its lead now is the one that the grant was made on; one that moved on
        // since may have been moved ahead there, and the lead that the device's clock has now may have come later.
        if (player.TimersHeld)
            for (const GrantedTimer& timer : GrantedTimers) {
                const DateTime granted = *player.TimersHeld.*timer.HeldGranted;
                const DateTime movedOn = *player.TimersHeld.*timer.HeldMovedOn;
                if (granted != DateTime() && granted == player.*timer.End && movedOn != DateTime())
                    grantedBeforeALead.push_back({timer.End, movedOn});
            }
    }
    for (const GrantedTimer& timer : GrantedTimers) {
        DateTime before = (*kept).*timer.BeforeSetBack;
        if (player.TimersGrantedOnDevice) {
            const DateTime least = *player.TimersGrantedOnDevice.*timer.Least;
            if (least != DateTime()) before = std::min(before, least);
        }
        if (before <= now || before <= player.*timer.End) continue;
        // An end on their clock already: set as one brought from elsewhere, so that the carry-over of the device's
        // lag that follows leaves it as it is.
        player.*timer.End = before;
        player.AddToRecordData(timer.Record, now);
    }
    return true;
}

/// Once the services' clock stands behind the latest moment that the device's own showed, the device's clock stood
/// ahead of theirs: a timer lengthened there keeps what it had left at that moment, counted from now, and no less than
/// the end that it had on their clock with what those grants added; one that ran out there runs no further than that
/// end. The others were granted on their clock, and run on to their end there: one that ran out on the device's clock
/// before it ran out only there. So does one that no longer stands where those grants left it, as one that the services
/// handed over since.
/// What a leap of that clock kept is owed no more, and that moment comes back to theirs. What the grants on the
/// device's clock added is forgotten either way: from here, their clock shows the timers. Tells whether anything
/// changed, the device's latest moment included, so that a start on its clock put right finds that moment saved.
bool TakeBackTheDevicesLead(PlayerState& player, DateTime now, std::vector<CarriedTimer>& carried,
                            std::vector<CappedTimer>& capped) {
    capped = TheLatestEndsOnTheirClock(player, now);
    std::vector<GrantedBeforeAMove> grantedBeforeALead;
    bool changed = LetGoOfALeadPutRight(player, now, grantedBeforeALead);
    const std::optional<TimersGrantedOnTheDevice> granted = std::exchange(player.TimersGrantedOnDevice, std::nullopt);
    changed |= granted.has_value();
    if (player.TimersBeforeLeap && player.TimersBeforeLeap->Landing - now > Slack) {
        player.TimersBeforeLeap.reset();
        changed = true;
    }
    if (granted) carried = CarryOverTheDevicesLag(player, *granted, now);
    const DateTime ahead = player.TimersDeviceClock;
    if (ahead - now <= Slack) return changed;
    const TimeSpan lead = TimeSpan::FromSeconds(std::floor((ahead - now).TotalSeconds()));
    for (const GrantedTimer& timer : GrantedTimers) {
        DateTime& end = player.*timer.End;
        const DateTime least = granted ? (*granted).*timer.Least : DateTime();
        // One that no longer stands where those grants left it, as one that the services handed over since, stands
        // on their clock already. An older save does not tell.
        const DateTime leftAt = granted ? (*granted).*timer.LeftAt : DateTime();
        if (least == DateTime() || (leftAt != DateTime() && end != leftAt)) continue;
        TimeSpan by = lead;
        const auto beforeAMove = std::ranges::find(grantedBeforeALead, timer.End, &GrantedBeforeAMove::End);
        if (beforeAMove != grantedBeforeALead.end()) {
            // Granted before the clock set back moved on. Where it moved on from stands no further on than now, so it
            // may have been right then: the lead came later, and is not taken off. Where it stood further on, it stood
            // ahead of theirs by at least as much when the grant was made, and the lead now is taken for the one it
            // stood ahead by, within that and what the latest moment that their clock showed allows. A lead past that
            // most is cut to it, though part of the grant may go with it: taking off only the least lead would pay the
            // whole grant again to a clock moved further ahead before the answer, as often as it is done.
            const DateTime from = beforeAMove->MovedOnFrom;
            if (from - now <= Slack) continue;
            const TimeSpan atLeast = from - now;
            const TimeSpan atMost = player.TimersClock != DateTime() ? std::max(from - player.TimersClock, atLeast)
                                                                     : std::max(lead, atLeast);
            by = std::clamp(lead, atLeast, atMost);
        }
        // Never further than the timer stands now, should anything have moved it since those grants.
        const DateTime moved = std::max({end - by, std::min(least, end), now});
        if (moved == end) continue;
        MoveTimer(player, timer, moved, now);
    }
    player.TimersDeviceClock = now;
    return true;
}

/// Follows the clock as `FollowTheClock` does against the latest moment that the clock it was read on showed, kept in
/// `mark`, and moves that moment on to now where `movesOn`.
bool Follow(PlayerState& player, DateTime now, DateTime PlayerState::* mark, bool movesOn) {
    DateTime& seen = player.*mark;
    bool changed = false;
    // Moves each timer that runs past `from`, and ends no later than `until`, by `by`: none then ends before now.
    const auto moveTimers = [&](TimeSpan by, DateTime from, DateTime until) {
        for (const GrantedTimer& timer : HeldTimers) {
            const DateTime end = player.*timer.End;
            if (end <= from || end > until || (by > TimeSpan::Zero() && !WasHeld(player, timer))) continue;
            if (by > TimeSpan::Zero()) GiveBack(player, timer, std::max(end + by, now), now);
            else MoveTimer(player, timer, std::max(end + by, now), now);
        }
        changed = true;
    };
    // A saved file may hold anything. While the timers are held back, the clock that they follow stands before the
    // right one, and no clock is set back by less than nothing or by more than `LongestSetBack`: a set-back kept
    // otherwise was not made here, and gives nothing back.
    // Either clock may be the one that was set back; the right one stands past the latest that one of them showed.
    const auto pastTheRightClock = [&](DateTime clock) {
        return clock == DateTime() || player.TimersRightClock <= clock;
    };
    if (player.TimersSetBackSeconds != 0 &&
        (player.TimersSetBackSeconds < 0 || player.TimersSetBackSeconds > LongestSetBack ||
         (pastTheRightClock(player.TimersClock) && pastTheRightClock(player.TimersDeviceClock)))) {
        player.TimersSetBackSeconds = 0;
        player.TimersRightClock = DateTime();
    }
    const TimeSpan setBack = TimeSpan::FromSeconds(double(player.TimersSetBackSeconds));
    // The services' clock is the right one: on the device's own, the latest moment that theirs showed counts as well,
    // and a device behind it is set back until they answer. Once it is held back, the clock set back runs on from
    // where it was found.
    const DateTime latest = mark == &PlayerState::TimersDeviceClock && setBack == TimeSpan::Zero()
                                ? std::max(seen, player.TimersClock)
                                : seen;
    if (latest - now > Slack) {
        // Each timer keeps what it had left at the latest moment that the clock showed, counted from now; one that
        // had run out by then stays out. How far they moved is kept, and where the right clock stood, so that the
        // clock put right again gives it back: in whole seconds, as it is kept, so that the timers move forward again
        // by just as much.
        const TimeSpan by = TimeSpan::FromSeconds(std::floor((latest - now).TotalSeconds()));
        // Set back from a moment that only the device's own clock showed, that clock may have stood ahead of the
        // services': what the timers had before is kept for their answer to tell.
        std::optional<TimersBeforeASetBack> beforeSetBack;
        if (mark == &PlayerState::TimersDeviceClock && setBack == TimeSpan::Zero() &&
            seen - player.TimersClock > Slack) {
            beforeSetBack.emplace(TimersBeforeASetBack{.Clock = seen});
            // An earlier set-back that this clock let go still waits for their answer: should that one have put a
            // lead right, its ends are the ones that run on their clock, and this one takes nothing from them.
            const std::optional<TimersBeforeASetBack>& earlier = player.TimersBeforeSetBack;
            const bool waiting = earlier && earlier->LetGoAt != DateTime();
            for (const GrantedTimer& timer : GrantedTimers)
                (*beforeSetBack).*timer.BeforeSetBack =
                    waiting ? std::max(player.*timer.End, (*earlier).*timer.BeforeSetBack) : player.*timer.End;
        }
        // Set back again while held, a timer that had run out by the latest moment that the clock showed stays out:
        // the hold gives back what the clocks set back took from those still running, and moving this one forward
        // again by as much would run it a second time.
        std::vector<const GrantedTimer*> ranOut;
        if (setBack > TimeSpan::Zero() && player.TimersHeld)
            for (const GrantedTimer& timer : GrantedTimers)
                if (player.*timer.End > now && player.*timer.End <= latest) ranOut.push_back(&timer);
        moveTimers(-by, now, DateTime::MaxValue());
        for (const GrantedTimer* timer : ranOut) {
            DateTime& held = *player.TimersHeld.*timer->Held;
            if (held == player.*timer->End) held = DateTime();
        }
        // Back by more than such a move from where that move took the clock, the clock that ran ahead is put right:
        // the one that the timers ran on before it is the right one, and only a clock behind that one is set back;
        // what a clock set back while it stood ahead held back was held on the wrong clock, and is owed no more. A
        // shorter move back, as a traveller's after a long time away or a clock ahead set back by an hour, is set
        // back from the latest moment as any other, and leaves what the move kept for the clock put right. A state
        // kept before the landing was noted gives it back at the first set-back.
        const std::optional<TimersBeforeALeap> leap = player.TimersBeforeLeap;
        const bool beforeTheLeap = leap && (leap->Landing == DateTime() || now + LongestGap() < leap->Landing);
        DateTime right = latest;
        TimeSpan back = by;
        TimeSpan held = setBack;
        if (beforeTheLeap && leap->Landing != DateTime()) {
            right = leap->Clock;
            back = TimeSpan::FromSeconds(std::floor(std::max(right - now, TimeSpan::Zero()).TotalSeconds()));
            held = TimeSpan::Zero();
        }
        if (beforeTheLeap) TakeBackTheTimersBeforeALeap(player, now);
        if (held > TimeSpan::Zero() || back > Slack) {
            if (held == TimeSpan::Zero()) {
                player.TimersRightClock = right;
                player.TimersBeforeSetBack = right == latest ? beforeSetBack : std::nullopt;
                player.TimersHeld.emplace();
                for (const GrantedTimer& timer : HeldTimers)
                    *player.TimersHeld.*timer.Held = player.*timer.End;
            }
            player.TimersSetBackSeconds = int64_t((held + back).TotalSeconds());
        } else {
            player.TimersSetBackSeconds = 0;
            player.TimersRightClock = DateTime();
        }
        // Neither clock's latest moment stands further on than the clock set back, so that the other, reading the
        // same time, does not find the set-back a second time.
        seen = now;
        player.TimersClock = std::min(player.TimersClock, now);
        player.TimersDeviceClock = std::min(player.TimersDeviceClock, now);
    } else if (setBack > TimeSpan::Zero() && now + Slack >= player.TimersRightClock) {
        // The clock stands again where it stood before it was set back, and on by the time that it ran behind: each
        // timer that was running then runs on to where it would have ended on the right clock, and no further. A
        // timer that the set-back moved ended within the longest run of the right clock; one that would move past
        // that was never moved back, as one that had run out before the clock was set back, and stays where it is.
        const DateTime furthest =
            std::min(player.TimersRightClock, DateTime::MaxValue() - LongestRun()) + LongestRun() - setBack;
        moveTimers(setBack, now - setBack, furthest);
        // On the device's own clock, which may stand ahead of the services', a granted timer that was still running
        // where the clock set back last stood is given back all the same, though it ends before now there: should
        // their clock show this one ahead, it still runs on theirs. Until they answer, the ends from before a
        // set-back that may have put a lead right are kept for them to tell.
        if (mark == &PlayerState::TimersDeviceClock) {
            for (const GrantedTimer& timer : GrantedTimers) {
                const DateTime end = player.*timer.End;
                if (end <= seen || end > now - setBack || end > furthest || !WasHeld(player, timer)) continue;
                GiveBack(player, timer, end + setBack, now);
            }
            if (player.TimersBeforeSetBack) player.TimersBeforeSetBack->LetGoAt = player.TimersRightClock;
        }
        seen = player.TimersRightClock;
        player.TimersSetBackSeconds = 0;
    } else if (setBack > TimeSpan::Zero() && now > seen) {
        // A clock set back runs on, and the right one with it. A leap forward may be the time between two starts or
        // a clock put partly right: the right clock is not taken to have moved by it, so that a clock put right in
        // steps loses nothing.
        if (now - seen <= Slack) player.TimersRightClock += now - seen;
        else if (player.TimersHeld)
            for (const GrantedTimer& timer : GrantedTimers) {
                const DateTime granted = *player.TimersHeld.*timer.HeldGranted;
                DateTime& movedOn = *player.TimersHeld.*timer.HeldMovedOn;
                if (granted != DateTime() && granted == player.*timer.End && movedOn == DateTime()) movedOn = seen;
            }
        seen = now;
    }
    // On the right clock, the timers follow the latest moment that the game showed them, so that a clock set back to
    // any moment before that is seen as set back, and gives back no time that ran out after it.
    if (player.TimersSetBackSeconds == 0 && player.TimersBeforeSetBack &&
        player.TimersBeforeSetBack->LetGoAt == DateTime())
        player.TimersBeforeSetBack.reset();
    if (player.TimersSetBackSeconds == 0) player.TimersHeld.reset();
    if (movesOn && player.TimersSetBackSeconds == 0) changed |= MoveOn(player, now, mark);
    changed |= KeepWithinLongestRun(player, now);
    return changed;
}

} // namespace

SeenOn TheGamesClock() {
    // A clock moved since the services answered counts on from their time, but by the device's own, which may stand
    // days off theirs until they answer again: moments read on it, and grants made on it, are the device's.
    if (!ITime::Default || !ITime::Default->IsTheBackendsTime() || ITime::Default->HasTheDevicesClockMoved())
        return SeenOn::TheDevicesOwnClock;
    return SeenOn::TheServicesClock;
}

void NoteGranted(PlayerState& player, DateTime now, SeenOn seenOn) {
    // While the timers are held back, the clock that they follow runs on from the set-back one.
    const auto mark = MarkOf(seenOn);
    if (player.TimersSetBackSeconds == 0) MoveOn(player, now, mark);
    else player.*mark = std::max(player.*mark, now);
}

void Lengthen(PlayerState& player, DateTime& end, TimeSpan by, DateTime now, SeenOn seenOn) {
    const DateTime before = end;
    end = std::max(end, now) + by;
    const auto timer =
        std::ranges::find_if(GrantedTimers, [&](const GrantedTimer& t) { return &(player.*t.End) == &end; });
    if (timer == std::end(GrantedTimers)) return;
    if (player.TimersShownOnServicesClock) {
        // On the services' clock, the end is theirs. A grant there while the timers are held back stands on a clock
        // that nothing ties to theirs, and bounds nothing.
        TimersShownOnTheServicesClock& shown = *player.TimersShownOnServicesClock;
        if (seenOn != SeenOn::TheDevicesOwnClock && player.TimersSetBackSeconds != 0) {
            player.TimersShownOnServicesClock.reset();
        } else if (seenOn != SeenOn::TheDevicesOwnClock) {
            shown.*timer->Shown = end;
            shown.*timer->ShownMoved = end;
        } else {
            if (shown.*timer->ShownMoved == before) shown.*timer->ShownMoved = end;
            int64_t& added = shown.*timer->ShownAdded;
            const int64_t seconds = int64_t(std::ceil(std::max(by, TimeSpan::Zero()).TotalSeconds()));
            added = std::min(std::max(added, int64_t(0)) + std::min(seconds, LongestSetBack), LongestSetBack);
        }
    }
    // A grant while the timers are held back is made on the clock set back, and moves forward with them.
    if (player.TimersHeld) {
        DateTime& held = *player.TimersHeld.*timer->Held;
        if (held == before) held = end;
        *player.TimersHeld.*timer->HeldGranted = end;
        *player.TimersHeld.*timer->HeldMovedOn = DateTime();
    }
    if (seenOn != SeenOn::TheDevicesOwnClock) return;
    // While a set-back of the device's own clock from a moment that only it showed is kept for the services' answer,
    // the end that the timer had before it may be the one that still runs on their clock: the grant lengthens that
    // end too, and the least end on their clock counts from it, so that the answer that finds the set-back put a lead
    // right gives back the timer with the grant on top, not the grant alone.
    // A timer that had run out on the clock set back was left where it ended, and its end before the set-back is that
    // same end: on their clock it may still run, and is lengthened as well.
    DateTime onTheirs = before;
    if (player.TimersBeforeSetBack) {
        DateTime& kept = *player.TimersBeforeSetBack.*timer->BeforeSetBack;
        if (kept >= before) {
            onTheirs = kept;
            kept = std::max(kept, now) + by;
        }
    }
    if (!player.TimersGrantedOnDevice) player.TimersGrantedOnDevice.emplace();
    DateTime& least = *player.TimersGrantedOnDevice.*timer->Least;
    // The first grant there counts from the end that the timer had on the services' clock; a later one adds to it.
    if (least == DateTime()) {
        *player.TimersGrantedOnDevice.*timer->FirstGranted = now;
        *player.TimersGrantedOnDevice.*timer->Before = onTheirs;
    }
    least = (least == DateTime() ? std::max(onTheirs, DateTime() + TimeSpan::FromSeconds(1)) : least) + by;
    *player.TimersGrantedOnDevice.*timer->LeftAt = end;
    if (before <= now) *player.TimersGrantedOnDevice.*timer->Started = now;
}

bool FollowTheClock(PlayerState& player, DateTime now) {
    // What goes up, or is read, once the services have answered stands on their clock, with no lead of the device's.
    const SeenOn seenOn = TheGamesClock();
    std::vector<CarriedTimer> carried;
    std::vector<CappedTimer> capped;
    bool changed = seenOn == SeenOn::TheServicesClock && TakeBackTheDevicesLead(player, now, carried, capped);
    changed |= Follow(player, now, MarkOf(seenOn), false);
    changed |= EndTheCarried(player, carried, now);
    changed |= KeepWithinWhatWasGiven(player, capped, now);
    // A player who was never granted a timer is noted as the game plays, not as a save is read.
    if (seenOn == SeenOn::TheServicesClock) changed |= NoteShownOnTheirClock(player, seenOn, now);
    return changed;
}

bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife, SeenOn seenOn) {
    std::vector<CarriedTimer> carried;
    std::vector<CappedTimer> capped;
    bool changed = seenOn == SeenOn::TheServicesClock && TakeBackTheDevicesLead(player, now, carried, capped);
    changed |= Follow(player, now, MarkOf(seenOn), true);
    changed |= EndTheCarried(player, carried, now);
    changed |= KeepWithinWhatWasGiven(player, capped, now);
    changed |= NoteShownOnTheirClock(player, seenOn, now);
    return BoundTheNextLife(player, now, secondsPerLife) || changed;
}

bool BoundTheNextLife(PlayerState& player, DateTime now, int secondsPerLife) {
    const DateTime latestLife = now.AddSeconds(std::max(secondsPerLife, 0));
    if (player.LivesTimer - latestLife <= Slack) return false;
    MoveTheLivesWait(player, latestLife);
    player.AddToRecordData(GameRecordType::UpdateLives, now);
    return true;
}

void MoveTheLivesWait(PlayerState& player, DateTime to) {
    if (player.TimersHeld && player.TimersHeld->LivesTimer == player.LivesTimer) player.TimersHeld->LivesTimer = to;
    player.LivesTimer = to;
}

DateTime LatestSeen(const PlayerState& player, SeenOn seenOn) {
    return player.*MarkOf(seenOn);
}

bool IsClockWorthKeeping(const PlayerState& player, DateTime before, SeenOn seenOn) {
    const DateTime now = LatestSeen(player, seenOn);
    if (now < before || now - before >= KeepingInterval()) return true;
    return std::ranges::any_of(GrantedTimers, [&](const GrantedTimer& timer) {
        const DateTime end = player.*timer.End;
        return end > before && end <= now;
    });
}

TimeSpan LongestRun() {
    return TimeSpan::FromDays(ValueBounds::MaxTimerDays);
}

TimeSpan KeepingInterval() {
    return TimeSpan::FromMinutes(1);
}

TimeSpan LongestGap() {
    return TimeSpan::FromDays(30);
}

bool KeepWithinLongestRun(PlayerState& player, DateTime now) {
    // A clock set back since the timers last saw it is for `FollowTheClock` to follow; until it has, that moment counts.
    const DateTime latest = std::min(std::max(now, player.TimersClock), DateTime::MaxValue() - LongestRun()) +
                            LongestRun();
    bool changed = false;
    for (const GrantedTimer& timer : GrantedTimers) {
        if (player.*timer.End <= latest) continue;
        MoveTimer(player, timer, latest, now);
        changed = true;
    }
    return changed;
}

} // namespace pitfold::PlayerTimers
