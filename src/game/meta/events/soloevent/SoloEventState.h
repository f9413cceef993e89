#pragma once

#include "game/meta/events/soloevent/SoloEventRecords.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// What the time-out of the current entry replaced. A clock that had run ahead times out an entry whose window is still
/// open on the right clock; put right inside that window, the clock takes the time-out back.
struct SoloEventTimeOut {
    int FinalPositionBefore = -1;
    std::optional<DateTime> EndedTimeBefore;
    /// The entry's end record goes once the time-out can no longer be taken back, as the entry is left or another
    /// joined, so that it lists what the entry paid in the end. A time-out kept by an older version had sent it.
    bool EndRecordWaits = false;
    /// The time-out was found by a launch of the game, whose clock may be one that had run ahead, rather than by the
    /// game while it ran.
    bool FoundByALaunch = false;
    /// When the time-out was found; none in one kept by an older version. One found within a month of the next
    /// window's start is the right clock's, and a clock set back into the window after it takes nothing back.
    DateTime FoundAt;
    /// The entry as it stood when the game left it past its window, a level having been played there after a launch
    /// timed it out, with the milestones claimed by then: a clock put right inside the window brings it back. Its end
    /// record, made as it was left, goes once the end stands, at a join or at a launch whose clock is past the window.
    std::shared_ptr<SoloEventLocalState> LeftEntry;
    std::optional<Json> LeftEntryEndRecord;

    void Describe(Fields& fields);
};

/// What a join replaced. A clock that had run ahead may join a window that has not begun on the right clock, and a
/// launch on the right clock lets such an entry go while nothing is paid of it: the history, and an entry timed out
/// on that clock whose window is still open, come back as they were before the join.
struct SoloEventBeforeJoin {
    int EventsPlayedCount = 0;
    int LastEnteredEventIndex = 0;
    int LastEnteredEventWeek = 0;
    int LastEnteredEventDifficulty = 0;
    /// The time-out of the entry before, when a launch found it and its window may still come round on the right
    /// clock: held with that entry and its end record, which goes once its end stands.
    std::optional<SoloEventTimeOut> TimeOut;

    void Describe(Fields& fields);
};

/// An entry with nothing to claim that a launch with the clock before its window made way for, as it stood, nothing of
/// its end sent.
struct SoloEventEntrySetAside {
    std::shared_ptr<SoloEventLocalState> Entry;
    /// The window's week and place in the week, as its join entered them.
    int LastEnteredEventWeek = 0;
    int LastEnteredEventIndex = 0;
    /// The player kept another device's progress over this one's: the entry does not come back, and the next set-up
    /// sends its end.
    bool LetGo = false;

    void Describe(Fields& fields);
};

/// The solo event, and its history across entries.
class SoloEventState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "Solo"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `PaidWindows::Kept` windows of `DishesPaid` from a file or a download, as play does.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one, but for the dishes paid: those are the ones this device knows with
    /// those the copy brings, so that a dish paid here and not yet sent is not paid again by a later entry of its
    /// window. The entry itself comes down as the copy has it. Throws for a copy that cannot be read, leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The copy that the player chose over this device's progress comes down as it stands.
    /// The entries set aside are this device's progress, and go with it unless the copy holds them.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The copy's dishes paid as they stand; the entries set aside stay.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;

    int EventsPlayedCount = 0;
    int LastEnteredEventIndex = 0;
    int LastEnteredEventWeek = 0;
    int LastEnteredEventDifficulty = 0;
    /// From 0; -1 until an entry finishes. It moves the next entry's difficulty.
    int LastFinishedEventFinalPosition = -1;
    bool HasOnboardingPopupBeenShown = false;
    bool HasProgressionScreenBeenShownSinceEventEnded = false;
    bool HasProgressionScreenBeenShownSincePlayerLost = false;
    std::shared_ptr<SoloEventLocalState> State = std::make_shared<SoloEventLocalState>();
    ButtonParticipatingState ButtonState;
    SoloEventScreenState ScreenState;
    std::optional<DateTime> LastEventEndedTime;
    /// Kept from the current entry's time-out until the entry is left or joined again.
    std::optional<SoloEventTimeOut> TimeOut;
    /// Kept from a join while the entry joined runs.
    std::optional<SoloEventBeforeJoin> BeforeJoin;
    /// The entries' end records, kept from the write of the state that holds their end until the collector has them.
    std::vector<KeptEndRecord> EndRecords;
    /// The dishes paid in each window, by their place, whichever entry paid them: an entry joined on a clock ahead
    /// and let go, and its window joined again when the real clock comes to it, pays none of them twice.
    std::vector<PaidInWindow> DishesPaid;
    /// Entries with nothing to claim that a launch on a clock standing before their window made way for, in the order
    /// of their windows: each comes back, to go on or to end, once the clock comes to its window and no entry in play
    /// holds the event. Kept on this device, as the time-outs are.
    std::vector<SoloEventEntrySetAside> EntriesSetAside;
    /// The most entries set aside: past them, the earliest is let go with its end record.
    static constexpr size_t EntriesSetAsideKept = 4;
    /// Whether the event holds `entry`, the same join of the same window, as its entry.
    bool HoldsTheEntry(const SoloEventLocalState& entry) const;
};

} // namespace pitfold
