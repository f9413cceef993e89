#pragma once

#include "core/Log.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/PfdSaveGame.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pitfold {

/// What a join does to an entry kept as it stood before a start past its window ended it, and how an entry joined on a
/// clock that had run ahead is let go again, alike for every event that keeps such an entry. `Saved` is the event's
/// saved state: its `EntryEndedAhead` holds the entry ended ahead, and its `BeforeJoin` what a join replaced, with the
/// entry ended ahead that the join held over as its own `EntryEndedAhead`. What the event itself keeps of the state a
/// join replaced, and how it puts it back, stays with the event.
template <class Saved>
class KeptEntryJoins {
public:
    using BeforeJoin = typename decltype(Saved::BeforeJoin)::value_type;
    /// The start of the event's next window from a moment on; a default date when there is none.
    using NextStart = std::function<DateTime(DateTime)>;
    /// Sends the end records that were held back.
    using SendRecords = std::function<void(const std::vector<Json>&)>;

    KeptEntryJoins(Saved& saved, NextStart nextStart, SendRecords sendRecords)
        : _saved(saved), _nextStart(std::move(nextStart)), _sendRecords(std::move(sendRecords)) {}

    /// The kept end stands: what was held back of it goes out, and the entry cannot come back.
    void ForgetTheEntryEndedAhead() const {
        if (!_saved.EntryEndedAhead) return;
        auto kept = std::exchange(_saved.EntryEndedAhead, std::nullopt);
        PfdSaveGame::SetDirty<Saved>();
        _sendRecords(kept->Kept.TakeHeldRecords());
    }

    /// Whether a launch at `now` lets the end of `kept` stand: the clock stands past its window, and, where that end
    /// was found on a clock that had run ahead, the launch is not on that clock again, as a restart after a kill there
    /// would be.
    bool EndStandsAtALaunch(const KeptEntry& kept, DateTime now) const {
        return kept.StandsForGood(now) && kept.StandsAtASetUp(now, _nextStart(kept.WindowEnd), true);
    }

    /// Whether a launch at `now` lets the end of the entry ended ahead stand. One found on the right clock, near enough
    /// its window, stands wherever this clock stands: a clock set back into the window after a real end takes nothing
    /// back. One found on a clock ahead stands as `EndStandsAtALaunch` says. While an entry is held over a join made on
    /// a clock ahead, the end of the entry joined there is that clock's too, however near its own window it was found:
    /// it stands with the held one's, or goes when the joined entry is let go.
    bool EndedAheadStandsAtALaunch(DateTime now) const {
        if (!_saved.EntryEndedAhead) return false;
        const KeptEntry& kept = _saved.EntryEndedAhead->Kept;
        if (_saved.BeforeJoin && _saved.BeforeJoin->EntryEndedAhead) return EndStandsAtALaunch(kept, now);
        return kept.StandsAtASetUp(now, _nextStart(kept.WindowEnd), true);
    }

    /// The entry held over a join ends for good once a launch stands past its window, off the clock that found it.
    void LetTheEndHeldOverAJoinStand(DateTime now, std::string_view logTag) const {
        if (!_saved.BeforeJoin || !_saved.BeforeJoin->EntryEndedAhead ||
            !EndStandsAtALaunch(_saved.BeforeJoin->EntryEndedAhead->Kept, now))
            return;
        Log::Info("{}The clock stands past the window of the entry held over a join: its end stands.", logTag);
        SendWhatTheJoinHeld();
    }

    /// A join on the window that starts at `windowStart` replaces `before`, the event as it stands. What an earlier
    /// join held ran its course on the clock of this one. The entry ended ahead is held over the join only when that
    /// window starts well past the next one after the entry's: a join so far on tells of a clock that had run ahead.
    /// Otherwise the entry's end stands, and nothing of what the join replaces is kept, since only an entry held over
    /// it can bring that back.
    void KeepWhatAJoinReplaces(DateTime windowStart, BeforeJoin before) const {
        SendWhatTheJoinHeld();
        if (_saved.EntryEndedAhead) {
            const DateTime next = _nextStart(_saved.EntryEndedAhead->Kept.WindowEnd);
            if (next != DateTime() && windowStart > next + KeptEntry::JoinedAheadSlack())
                before.EntryEndedAhead = std::exchange(_saved.EntryEndedAhead, std::nullopt);
            else
                ForgetTheEntryEndedAhead();
        }
        if (before.EntryEndedAhead)
            _saved.BeforeJoin = std::move(before);
        else
            _saved.BeforeJoin.reset();
        PfdSaveGame::SetDirty<Saved>();
    }

    /// Whether the entry running now, whose window starts at `entryStart`, was joined on a clock that had run ahead.
    /// Only where the entry held over the join would come back, or its end stands at this launch (the clock put right
    /// past its window), and the entry's window starts well past this clock's next one, so it has not begun here. A
    /// clock merely set back proves nothing of the sort, and the entry of the right clock must not be lost to it. Let
    /// go past the held entry's window, what the join replaced is put back and the held end then stands.
    bool WasJoinedAhead(DateTime now, DateTime entryStart) const {
        if (!_saved.BeforeJoin || !_saved.BeforeJoin->EntryEndedAhead) return false;
        const KeptEntry& held = _saved.BeforeJoin->EntryEndedAhead->Kept;
        if (!held.ComesBack(now) && !EndStandsAtALaunch(held, now)) return false;
        const DateTime next = _nextStart(now);
        return next != DateTime() && entryStart > next + KeptEntry::JoinedAheadSlack();
    }

    /// Lets go the entry that `WasJoinedAhead`: `leave` leaves it, which sends its one end and lets its competition go
    /// with the services, and `putBack` then puts back what the join replaced.
    template <class Leave, class PutBack>
    void LetGoTheEntryJoinedAhead(std::string_view logTag, Leave&& leave, PutBack&& putBack) const {
        Log::Info("{}The entry was joined on a clock that had run ahead, and its window has not begun on this one: it "
                  "is let go.",
                  logTag);
        std::optional<BeforeJoin> before = std::exchange(_saved.BeforeJoin, std::nullopt);
        leave();
        if (before) putBack(*before);
        PfdSaveGame::SetDirty<Saved>();
    }

private:
    void SendWhatTheJoinHeld() const {
        if (!_saved.BeforeJoin || !_saved.BeforeJoin->EntryEndedAhead) return;
        auto held = std::exchange(_saved.BeforeJoin->EntryEndedAhead, std::nullopt);
        PfdSaveGame::SetDirty<Saved>();
        _sendRecords(held->Kept.TakeHeldRecords());
    }

    Saved& _saved;
    NextStart _nextStart;
    SendRecords _sendRecords;
};

} // namespace pitfold
