#pragma once

#include "game/meta/races/classicrace/ClassicRaceRecords.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The race as it stood before a start on a clock past the entry's window ended it.
struct ClassicRaceEntryEndedAhead {
    KeptEntry Kept;
    std::shared_ptr<ClassicRaceLocalState> State;
    std::optional<DateTime> LastAttemptTime;

    void Describe(Fields& fields);
};

/// What a join replaced. A clock that had run ahead may join a window that has not begun on the right clock, and a
/// launch on the right clock lets such an entry go while its reward is not claimed: the race comes back as it stood
/// before the join, with the entry that a start past its window ended, when it was kept and may still come back.
struct ClassicRaceBeforeJoin {
    std::shared_ptr<ClassicRaceLocalState> State;
    std::optional<DateTime> LastAttemptTime;
    std::optional<ClassicRaceEntryEndedAhead> EntryEndedAhead;

    void Describe(Fields& fields);
};

/// A running race that a start with the clock before its window made way for, as it stood, nothing of its end sent.
struct ClassicRaceSetAside {
    std::shared_ptr<ClassicRaceEntry> Entry;
    /// What seeds and moves its opponents.
    int64_t EnrollmentDate = 0;
    int DebugOffsetMinutes = 0;
    /// Its competition's record as it stood: every race goes by the same key, so the race played meanwhile replaces
    /// it there, and it comes back with the race.
    std::shared_ptr<SocialEventData> Record;
    /// The player kept another device's progress over this one's: the race does not come back, and the next set-up
    /// sends its end.
    bool LetGo = false;

    void Describe(Fields& fields);
    /// Whether `entry` is this race: the same join of the same window.
    bool IsTheRace(const ClassicRaceEntry& entry) const;
};

/// The classic race: the manager's own state, and what its button and screen showed last.
class ClassicRaceEventState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "ClassicRace"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `PaidWindows::Kept` of `JoinLivesPaid` and `ChestsPaid` from a file or a download, as play
    /// does.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one, but for the windows whose join paid lives and the chests paid:
    /// those are the ones this device knows with those the copy brings, the latest `PaidWindows::Kept`, so that what
    /// was paid here and not yet sent outlasts another device's newer copy. Throws for a copy that cannot be read,
    /// leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// Takes the copy that the player chose over this device's progress as it stands, the windows whose join paid
    /// lives and the chests paid too: those paid here went with the rest of this device's progress, and are to be paid
    /// again on the copy's.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The copy's lists as they stand; the races set aside stay, as in an ordinary exchange.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override { TakeCopy(json); }
    /// Whether the race holds `aside` as its running entry, or as the last one left.
    bool HoldsTheRace(const ClassicRaceSetAside& aside) const;

    std::shared_ptr<ClassicRaceLocalState> State = std::make_shared<ClassicRaceLocalState>();
    ClassicRaceButtonState ButtonState;
    ClassicRaceProgressionScreenState ProgressionScreenState;
    bool HasJoinReminderBeenScheduled = false;
    bool HasClaimReminderBeenScheduled = false;
    /// Set when a race level is won or lost, when every stage is done and when the race times out.
    std::optional<DateTime> LastAttemptTime;
    std::optional<ClassicRaceEntryEndedAhead> EntryEndedAhead;
    /// Kept from a join while the entry joined runs.
    std::optional<ClassicRaceBeforeJoin> BeforeJoin;
    /// The starts of the windows whose join paid the unlimited lives of the first stage, as `PaidWindows` keeps them:
    /// a race pays them once, whatever the clock does, and a race joined on a clock ahead and let go again leaves no
    /// trace of that join in the race state that comes back.
    std::vector<DateTime> JoinLivesPaid;
    /// The stage chests paid, by window and by the entry of the window's run that paid them (its `EntryInEventIndex`):
    /// a launch on a clock set back into another window leaves a last entry of that window, so that the next join of
    /// this one starts its run again from its first entry, and may win a chest that this run paid already. A real later
    /// entry of the window comes further on in the run, and pays.
    std::vector<PaidInWindow> ChestsPaid;
    /// The entries' end records, kept from the write of the state that has left the entry, or of the end that
    /// `EntryEndedAhead` held, until the collector has them.
    std::vector<KeptEndRecord> EndRecords;
    /// Running races that a start on a clock standing before their window made way for, in the order of their windows:
    /// each comes back, to go on or to end, once the clock comes to its window and no race in play holds the event.
    /// Kept on this device, as the race ended ahead is.
    std::vector<ClassicRaceSetAside> RacesSetAside;
    /// The most races set aside: past them, the earliest is let go with its end record.
    static constexpr size_t RacesSetAsideKept = 4;

private:
    void TakeCopy(const std::string& json);
};

} // namespace pitfold
