#pragma once

#include "core/data/ValueBounds.h"
#include "core/time/DateTime.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The battle royale run: enrolment, the results of its levels, and what the player was last shown of them.
class BattleRoyaleState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    enum class Result { None = 0, Failed = 1, Progressed = 2, Won = 3 };

    /// Its key in the player data of the older upload road.
    static constexpr const char* USER_DATA_BATTLE_ROYALE_STATE = "battleRoyaleState";

    std::string_view ServerStateKey() const override { return "BattleRoyale"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Puts back into `PotsPaid` the windows that this device paid, and into `LatestWindowPlayed` the latest window
    /// it joined, which a whole state downloaded from the services replaces, and keeps only the latest `PaidWindows::Kept` of them, as play does.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded record in place of this one; what stays on the device stays, the pots this device paid and
    /// the latest window it joined among it. Throws for a record that cannot be read, leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The same with the record that the player chose over this device's progress, but for the pots paid and the
    /// window joined here: those went with the rest of this device's progress, and its windows are to be had again on
    /// the record's.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The pots paid and the window joined as the record has them, as above: all that this device played of them went
    /// up. The run set aside here stays, as in an ordinary exchange.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;
    /// After a download of another run than the one this device held: that run's end marks, which stay on the device,
    /// give way to what the record's run tells, and what was kept of that run's end goes on its way.
    void TakeTheEndMarksOfAnotherRun();
    /// Where the record holds the run set aside here, that run is in play again and is set aside no more.
    void TakeTheRunSetAsideIfItIsTheRecords();
    /// The run that `device` holds, ready to be set aside, where a record of another run is to take its place and it
    /// is still in play or owes its pot; null otherwise.
    static std::shared_ptr<BattleRoyaleState> RunInPlayToSetAside(const BattleRoyaleState& device);
    /// Keeps `run`, which a record of another run replaces, where it would be set aside: in the place for a run set
    /// aside where that is free, and otherwise among the runs let go, to end once.
    void SetAsideOrLetGo(std::shared_ptr<BattleRoyaleState> run);
    /// Marks the pot of the window that starts at `windowStart` paid, here and in what goes to the services.
    void MarkPotPaid(DateTime windowStart);
    /// Notes a join of the window that starts at `windowStart`, here and in what goes to the services.
    void MarkWindowPlayed(DateTime windowStart);

    /// The older player-data road keeps the whole record under its key; a text that cannot be read is logged and
    /// changes nothing. What the device holds of its own stays with it (`KeepWhatTheDeviceHolds`).
    static void SetFromBackend(const OrderedMap<std::string, std::string>& playerData);
    /// A record downloaded in place of `device`, the state as this device has it, keeps what only this device can send
    /// or take back: every record that the collector has not confirmed, the run's end record among them, and, for the
    /// same run, the end held back while the clock may have run ahead and what a join held over; and the windows whose
    /// pot it paid.
    /// `namesItsEnds` where the record lists the runs that its device ended (`RunsEnded`).
    void KeepWhatTheDeviceHolds(const BattleRoyaleState& device, bool namesItsEnds = false);
    /// Takes the runs that a record names as ended there, `endedThere` complete from `fromThere`, into `RunsEnded`,
    /// which this device's `fromHere` covered, and which then covers the later of the two. A record that does not say
    /// from when its list is complete may hold runs whose end went unnoted: the list covers only runs after its own.
    void TakeTheEndsNoted(const std::vector<DateTime>& endedThere, std::optional<DateTime> fromThere,
                          DateTime fromHere);
    /// Keeps the latest `RunsEndedKept` joins, in order, each once.
    void KeepTheLatestEnds();
    /// Notes the change for the backend at its time, marks this and the player dirty, and sends what is pending.
    static void SaveAndSyncWithBackend();

    /// The result or the win count differs from what the main screen last showed.
    bool IsDifferentFromLastSeenState() const {
        return LastDisplayedResult != LastResult || LastDisplayedConsecutiveWins != LastConsecutiveWins;
    }

    DateTime LastEnrollPopupOpenedTime;
    DateTime LastEnrollmentTime;
    DateTime LastBattleRoyaleResultTime;
    DateTime LastClaimedRewardTime;
    int LastBotSystemSeed = 0;
    /// Still set at launch when a counted level was abandoned.
    std::optional<DateTime> LevelStartTime;
    Result LastResult = Result::None;
    int LastConsecutiveWins = 0;
    Result LastDisplayedResult = Result::None;
    int LastDisplayedConsecutiveWins = 0;
    int TotalEventsPlayed = 0;
    int LastBadgeProgression = 0;
    DateTime LastAttemptTime;
    int AttemptsToday = 0;
    bool ShownFinishedState = false;
    std::optional<DateTime> EventEndTime;
    /// The run begun at `LastEnrollmentTime` has sent its end record: a run ends once, by a loss, a win or its window.
    bool EndRecordSent = false;
    /// The run's end record, kept under its id from the write of `EndRecordSent` until the collector confirms it.
    std::string EndRecordId;
    std::string EndRecord;
    /// The start record of the run joined at `LastEnrollmentTime`, kept from the write of the join until the collector
    /// confirms it.
    std::vector<KeptEndRecord> EndRecords;
    /// An end that a start found past the run's window, whose record is kept and not sent yet: that start's clock may
    /// have run ahead of the player's, and put right inside the window it finds the run going on. An end found nearer
    /// the window than `KeptEntry::FoundOnAClockAhead` allows stands at the next set-up; one found further on stands at
    /// a later launch past the window off that clock (`KeptEntry::StandsAtASetUp`), or once a run is joined. Only a
    /// launch keeps an end so: one found while the game runs stands at once.
    std::optional<KeptEntry> EndedAhead;
    /// The starts of the windows whose pot was paid, as `PaidWindows` keeps them, marked as it pays: a run won on a
    /// clock that had run ahead is let go on the right clock, and a run of its window won again when the real clock
    /// comes to it, or on another device, settles its pot unpaid.
    std::vector<DateTime> PotsPaid;
    /// The windows of `PotsPaid` whose pot this device paid itself, which stay on it: the services hand back the state
    /// that a device uploaded last, and another device's may not know them.
    std::vector<DateTime> PotsPaidHere;
    /// The start of the latest window in which this account joined a run. A clock set back into an earlier window
    /// offers no run there, so that each day set back is no further pot, and the run of this window waits unchanged
    /// for the clock to come back. A join on a clock ahead that is let go takes its window with it, as it takes the
    /// rest of the run.
    DateTime LatestWindowPlayed;
    /// The latest window that this device joined itself, which stays on it as `PotsPaidHere` does: a whole state
    /// downloaded from the services may be an older copy that another device uploaded, and must not move the latest
    /// window played back, where a clock set back would then offer an earlier window's pot again.
    DateTime LatestWindowPlayedHere;
    /// The run joined at that moment settled its pot unpaid at its claim, the window's pot paid in another run of it:
    /// what is recorded of the run after the claim lists no coins either.
    DateTime PotSettledUnpaidFor;
    /// The state as a join found it, with the run that it replaced and that run's held end: a clock that had run ahead
    /// may join a window that has not begun on the right clock. Back inside the kept run's window, or at a launch past
    /// it, a start lets such a run go, neither ended nor paid, and the kept run comes back, or ends as its window ended.
    /// Written only while a join holds a run.
    std::shared_ptr<BattleRoyaleState> BeforeJoin;
    /// The state as a join on a clock more than a month before its run's window found it: the run set aside, to come
    /// back as it stood once the clock comes to its window and the run joined there is done. Kept on this device.
    std::shared_ptr<BattleRoyaleState> RunSetAside;
    /// Runs in play here that a record of another run took the place of while the one place for a run set aside was
    /// taken: nothing else will end them, and the next set-up sends the end record of each, once. Kept on this device.
    std::vector<std::shared_ptr<BattleRoyaleState>> RunsLetGo;
    /// The most runs kept so; past them the earliest goes without its end.
    static constexpr size_t RunsLetGoKept = 4;
    /// The runs, by the moment of their join, whose end record went, or is kept to go, from this device or from one
    /// whose record came down, the latest `RunsEndedKept`. They go up with the record: a record of a later run tells
    /// whether its device held the run played here, which then ends here once if it never did, and a record of the
    /// same run that its device ended keeps it from ending here again.
    std::vector<DateTime> RunsEnded;
    static constexpr size_t RunsEndedKept = ValueBounds::MaxItemsOf("BattleRoyale", "RunsEnded");
    /// The join from which `RunsEnded` names every run whose end went: the least moment from the player's first run on.
    /// A file of an earlier build, which noted nothing, has none: the noting begins then, past every run this device
    /// knows. Past `RunsEndedKept` the earliest runs go, and this moves up to the earliest kept; a record taken moves
    /// it up to its own. A record without it names only runs that ended there, not runs that never did.
    std::optional<DateTime> RunsEndedFrom;
    /// Where the noting has not begun, where it begins now.
    DateTime NotingTheEndsFrom() const;
    void BeginNotingTheEnds() { RunsEndedFrom = NotingTheEndsFrom(); }
    /// Notes the end of the run joined at `joined` among `RunsEnded`.
    void NoteTheEnd(DateTime joined);
    bool Ended(DateTime joined) const;
    /// Set once the first controller made on this state as it was loaded is set up. The later ones belong to the same
    /// run of the game, the scene built again after a level, and their clock says nothing new of the player's. Not
    /// saved.
    bool SetUpSinceLoaded = false;
};
ENUM_NAMES(BattleRoyaleState::Result, None, Failed, Progressed, Won)

} // namespace pitfold
