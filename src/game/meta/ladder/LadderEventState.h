#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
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
class LadderEventState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Ladder"; }
    void Describe(Fields& fields) override;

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
};

} // namespace pitfold
