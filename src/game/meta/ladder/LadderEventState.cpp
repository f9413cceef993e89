/*
 * Saves the weekly ladder, exchanges it with the services' copy, and switches between the current
 * ladder and the one set aside. The Describe methods name what is saved, and the snapshot for the
 * services is made from the same fields. Downloads go through PaidWindows, which treats the steps
 * paid apart from the rest. KeepCurrent and SwapWithOtherLadder must cover the same fields, or a
 * ladder taken up again would mix its progress with that of the other.
 */
#include "game/meta/ladder/LadderEventState.h"

#include "game/meta/ladder/LadderServices.h"
#include "game/meta/shared/PaidMarksDownload.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

void LadderKeptProgress::Describe(Fields& fields) {
    fields("Ladder", Ladder);
    fields("EndDateTime", EndDateTime);
    fields("CurrentItemsProgress", CurrentItemsProgress);
    fields("CurrentRewardIndex", CurrentRewardIndex);
    fields("CurrentSpecialItemIndex", CurrentSpecialItemIndex);
    fields("TotalNumberOfSpecialItemsGetForThisLadder", TotalNumberOfSpecialItemsGetForThisLadder);
    fields("IsEverythingUnlocked", IsEverythingUnlocked);
    fields("EndRecorded", EndRecorded);
    fields("LaddersJoinedBefore", LaddersJoinedBefore);
    fields("SetAsideAt", SetAsideAt);
}

void LadderEventState::Describe(Fields& fields) {
    fields("NumberOfLaddersJoined", NumberOfLaddersJoined);
    fields("LadderCurrentItemsProgress", LadderCurrentItemsProgress);
    fields("PendingItemsProgress", PendingItemsProgress);
    fields("LadderCurrentRewardIndex", LadderCurrentRewardIndex);
    fields("LadderCurrentSpecialItemIndex", LadderCurrentSpecialItemIndex);
    fields("LastLadder", LastLadder);
    fields("LastLadderEndTime", LastLadderEndTime);
    fields("LadderEndDateTime", LadderEndDateTime);
    fields("TotalNumberOfSpecialItemsGetForThisLadder", TotalNumberOfSpecialItemsGetForThisLadder);
    fields("IsEverythingUnlocked", IsEverythingUnlocked);
    fields("CollectedSpecialItems", CollectedSpecialItems);
    fields("LadderEndRecorded", LadderEndRecorded);
    fields("OtherLadder", OtherLadder);
    // Marked as local, like StartHeld below, so it is written to the device's file but left out of
    // the snapshot for the services.
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("StepsPaid", StepsPaid);
    fields("StartHeld", StartHeld, Mark::LocalOnly);
}

void LadderEventState::OnAfterDeserialize() {
    PaidWindows::Keep(StepsPaid);
}

std::optional<Json> LadderEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

// An ordinary exchange joins the steps paid here with those of the copy; the variant below passes
// false and takes the copy's alone.
void LadderEventState::ProcessServerSnapshot(const std::string& json) { TakeDownload(json, true); }

void LadderEventState::TakeServerSnapshotOverWhatWasSent(const std::string& json) { TakeDownload(json, false); }

void LadderEventState::TakeDownload(const std::string& json, bool keepHere) {
    // Asked before the copy is taken, so that the answer concerns the state being replaced. A copy
    // that cannot be read throws on the next line and leaves StartHeld untouched.
    const bool standIn = LadderServices::AwaitsTheServicesCopy(ServerStateKey());
    PaidWindows::TakeDownload(*this, json, &LadderEventState::StepsPaid, keepHere);
    if (!standIn) return;
    // The copy's ladder started where it was made, and one that has ended gives way to a ladder with its own start.
    StartHeld = false;
}

void LadderEventState::TakeServerSnapshotWhole(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &LadderEventState::StepsPaid, false);
}

// Copies only what belongs to one ladder. Pending and collected items, the steps paid and the end
// records belong to the whole state and stay where they are in a swap.
LadderKeptProgress LadderEventState::KeepCurrent(DateTime now) const {
    return {.Ladder = LastLadder,
            .EndDateTime = LadderEndDateTime,
            .CurrentItemsProgress = LadderCurrentItemsProgress,
            .CurrentRewardIndex = LadderCurrentRewardIndex,
            .CurrentSpecialItemIndex = LadderCurrentSpecialItemIndex,
            .TotalNumberOfSpecialItemsGetForThisLadder = TotalNumberOfSpecialItemsGetForThisLadder,
            .IsEverythingUnlocked = IsEverythingUnlocked,
            .EndRecorded = LadderEndRecorded,
            .LaddersJoinedBefore = NumberOfLaddersJoined,
            .SetAsideAt = now};
}

// Does nothing when no ladder is set aside. With ladder 2 at 7 items current and ladder 1 at 12
// set aside, ladder 1 becomes current with its 12 and ladder 2 waits with its 7; a second call
// turns them back.
void LadderEventState::SwapWithOtherLadder(DateTime now) {
    if (!OtherLadder) return;
    // A copy, not a reference: the next line overwrites OtherLadder, and a reference would then
    // read the current ladder's own values.
    const LadderKeptProgress other = *OtherLadder;
    // Must come before the assignments below, which replace the fields that KeepCurrent reads, the
    // count of ladders joined among them.
    OtherLadder = KeepCurrent(now);
    LastLadder = other.Ladder;
    LadderEndDateTime = other.EndDateTime;
    LadderCurrentItemsProgress = other.CurrentItemsProgress;
    LadderCurrentRewardIndex = other.CurrentRewardIndex;
    LadderCurrentSpecialItemIndex = other.CurrentSpecialItemIndex;
    TotalNumberOfSpecialItemsGetForThisLadder = other.TotalNumberOfSpecialItemsGetForThisLadder;
    IsEverythingUnlocked = other.IsEverythingUnlocked;
    LadderEndRecorded = other.EndRecorded;
    // The ladder taken up goes on under the id that its start record gave.
    if (other.LaddersJoinedBefore >= 0) NumberOfLaddersJoined = other.LaddersJoinedBefore;
}

} // namespace pitfold
