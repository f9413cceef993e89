#pragma once

#include "core/time/DateTime.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// Where a ladder stood when another took its place.
struct LadderKeptProgress {
    int Ladder = 0;
    DateTime EndDateTime;
    int CurrentItemsProgress = 0;
    int CurrentRewardIndex = 0;
    int CurrentSpecialItemIndex = 0;
    int TotalNumberOfSpecialItemsGetForThisLadder = 0;
    bool IsEverythingUnlocked = false;
    bool EndRecorded = false;
    /// `NumberOfLaddersJoined` while it was the current one, which its records' id is made from; -1 where a version
    /// that did not keep it kept the ladder.
    int LaddersJoinedBefore = -1;
    /// When another took its place; none where a version that did not keep it kept the ladder. A ladder set aside
    /// within a month of its end was set aside on the right clock, and a clock set back into its days after that does
    /// not take it up again.
    DateTime SetAsideAt;

    void Describe(Fields& fields);
};

/// The weekly ladder of special items.
class LadderEventState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "Ladder"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `PaidWindows::Kept` ladders of `StepsPaid` from a file or a download, as play does.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one, but for the steps paid: those are the ones this device knows with
    /// those the copy brings, so that a step paid here and not yet sent is not paid again by a later ladder of its
    /// days. Throws for a copy that cannot be read, leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The copy that the player chose over this device's progress comes down as it stands.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The copy's steps paid as they stand; a stand-in gives way as in an ordinary exchange.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;

    LadderKeptProgress KeepCurrent(DateTime now) const;
    /// Takes up the other ladder, and keeps the current one in its place, set aside at `now`.
    void SwapWithOtherLadder(DateTime now);

    int NumberOfLaddersJoined = 0;
    int LadderCurrentItemsProgress = 0;
    /// Items that the next home animation of the ladder adds to `CollectedSpecialItems`.
    int PendingItemsProgress = 0;
    int LadderCurrentRewardIndex = 0;
    int LadderCurrentSpecialItemIndex = 0;
    int LastLadder = 0;
    std::optional<DateTime> LastLadderEndTime;
    DateTime LadderEndDateTime;
    int TotalNumberOfSpecialItemsGetForThisLadder = 0;
    bool IsEverythingUnlocked = false;
    /// The ladder's end record has gone: it goes once, the first time another ladder takes this one's place, however
    /// often a clock moved back and forth takes it up again.
    bool LadderEndRecorded = false;
    /// Swallowed in the level being played; 0 again once the home screen has handed them to the ladder.
    int CollectedSpecialItems = 0;
    /// The ladder before this one. A start with a clock that had run ahead ends the ladder of the right week; put
    /// right before that ladder's end, the clock takes it up again where it was, and this one waits in its place.
    std::optional<LadderKeptProgress> OtherLadder;
    /// The ladders' end records, kept from the write of `LadderEndRecorded` until the collector has them, and the start
    /// records of the ladders that follow them, kept from the write of the end date that names them.
    std::vector<KeptEndRecord> EndRecords;
    /// The steps paid on each ladder, named by its end, whichever ladder of those days paid them: a ladder begun on a
    /// clock ahead gives way on the right clock, and the ladder of its days begun again when the real clock comes to
    /// them starts past the steps it paid.
    std::vector<PaidInWindow> StepsPaid;
    /// Kept on this device only: the start of a ladder made in place of one lost from its file, held back until the
    /// services' copy tells whether that ladder had started. One that the copy brings has; with no copy, it goes at the
    /// next start.
    bool StartHeld = false;

private:
    void TakeDownload(const std::string& json, bool keepHere);
};

} // namespace pitfold
