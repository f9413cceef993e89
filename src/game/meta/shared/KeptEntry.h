#pragma once

#include <algorithm>

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

class BaseLiveOpsAnalytics;

/// A report as it would have gone out when it was made.
struct HeldRecord {
    std::string Name;
    Json Parameters;

    void Describe(Fields& fields);
};

/// When an entry of an event was found over, and its competition's record as it stood just before: the device's clock
/// is the player's to move, so an end found by a start whose clock stood past the entry's window may be that clock's
/// alone. Put right inside the window, and before the moment of that end, the entry comes back as it was. The end paid
/// nothing by itself; whatever pays after it, or joins anew, forgets what is kept, unless the event keeps what was paid
/// with the kept entry, so that it comes back paid.
struct KeptEntry {
    DateTime FoundAt;
    DateTime JoinedAt;
    DateTime WindowEnd;
    /// Participants stay on the device, so one downloaded comes without them, as the record itself would.
    std::shared_ptr<SocialEventData> Record;
    /// The reports of the end, held back while it may still be taken back: the entry ends once, and its report says
    /// how. They go out when the end stands for good, and are dropped when the entry comes back to end on its own.
    std::vector<HeldRecord> HeldRecords;

    void Describe(Fields& fields);

    /// Only an end found past the window is kept: one found inside it is the window's own, on any clock.
    static bool IsFoundPastTheWindow(DateTime now, DateTime windowEnd) { return now >= windowEnd; }
    /// How far past the next window an entry must start to be taken for one joined on a clock that ran ahead: a
    /// player away for a week or two may well set the clock back after joining the window of the day, and that entry
    /// is the right clock's; a clock a month or more on is taken to have run ahead, as the timers take it.
    static TimeSpan JoinedAheadSlack() { return TimeSpan::FromDays(30); }
    /// Whether an entry whose window starts at `entryStart` lies far on from `next`, the start of the clock's next
    /// window (the default date without one): more than a month, as a join made on a clock that ran ahead does, or the
    /// right clock's entry seen on a clock set back by months. A clock only a little before the entry's window, as
    /// another device's may be by minutes or days, says nothing of the sort: the entry stays in play there, since what
    /// that device sends of it goes to every device.
    static bool StartsFarOn(DateTime next, DateTime entryStart) {
        return next != DateTime() && entryStart > next + JoinedAheadSlack();
    }
    /// Whether an end found at `foundAt` was found on a clock taken to have run ahead: a month or more past the start of
    /// the window after the entry's (`nextStart`, the default date without one), as a join made that far on is. One
    /// found nearer is the right clock's, and a clock set back after it takes nothing back. Every end kept or heard
    /// ahead is judged by this one bound.
    static bool FoundOnAClockAhead(DateTime foundAt, DateTime windowEnd, DateTime nextStart) {
        return foundAt > std::max(nextStart, windowEnd) + JoinedAheadSlack();
    }
    bool FoundOnAClockAhead(DateTime nextStart) const { return FoundOnAClockAhead(FoundAt, WindowEnd, nextStart); }
    /// Whether a set-up at `now` lets the kept end stand, `nextStart` as above. One found on the right clock stands at
    /// the next set-up, wherever its clock stands. One found on a clock ahead stands only at a launch past the window
    /// that is not that clock's again: one set back within a month of the next window (as far as an end found there
    /// would be the right clock's), or a month or more on from it. A launch soon after the one that found it, on that
    /// clock still (a restart after a kill, or one with that clock nudged back a little), and the scene built again
    /// after a level there, say nothing of the right clock.
    bool StandsAtASetUp(DateTime now, DateTime nextStart, bool launch) const {
        if (!FoundOnAClockAhead(nextStart)) return true;
        return launch && StandsForGood(now) &&
               (!FoundOnAClockAhead(now, WindowEnd, nextStart) || now > FoundAt + JoinedAheadSlack());
    }
    /// The clock stands again where the entry ran, before the end was found.
    bool ComesBack(DateTime now) const { return now >= JoinedAt && now < WindowEnd && now < FoundAt; }
    /// A later start finds the clock past the window again: whether put right after it or still ahead, the clock ran on
    /// from there as far as the device can tell, and the end stands.
    bool StandsForGood(DateTime now) const { return now >= WindowEnd; }

    /// A copy of the social event of that id as it stands, or none.
    static std::shared_ptr<SocialEventData> CopyOfRecord(const std::string& id);
    /// Puts the kept record back among the social events, in place of what the end left of it.
    void PutBackRecord() const;

    void Hold(const BaseLiveOpsAnalytics& report);
    /// Sends what was held back, once.
    void SendHeldRecords();
    /// The parameters of what was held back, which the caller sends; nothing is held after it.
    std::vector<Json> TakeHeldRecords();
    /// Sends `report` now, or holds it back with `kept` while there is one.
    static void SendOrHold(const BaseLiveOpsAnalytics& report, KeptEntry* kept);
};

} // namespace pitfold
