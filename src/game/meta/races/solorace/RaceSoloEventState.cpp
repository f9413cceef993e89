#include "game/meta/races/solorace/RaceSoloEventState.h"

#include "game/meta/shared/PaidMarksDownload.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

void RaceSoloEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("State", State);
    fields("LastEventEndedTime", LastEventEndedTime);
}

void RaceSoloClimbSetAside::Describe(Fields& fields) {
    fields("Entry", Entry);
    fields("LetGo", LetGo);
}

void RaceSoloEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("LatestClock", LatestClock, Mark::LocalOnly);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("ChestsPaid", ChestsPaid);
    fields("ClimbsSetAside", ClimbsSetAside, Mark::LocalOnly);
}

void RaceSoloEventState::OnAfterDeserialize() {
    PaidWindows::Keep(ChestsPaid);
    // A damaged file may hold empty climbs, or more than play keeps.
    std::erase_if(ClimbsSetAside, [](const RaceSoloClimbSetAside& aside) {
        return !aside.Entry || aside.Entry->StartTimeUtc() == DateTime::MinValue();
    });
    std::ranges::stable_sort(ClimbsSetAside, {},
                             [](const RaceSoloClimbSetAside& aside) { return aside.Entry->StartTimeUtc(); });
    if (ClimbsSetAside.size() > ClimbsSetAsideKept)
        ClimbsSetAside.erase(ClimbsSetAside.begin(), ClimbsSetAside.end() - ptrdiff_t(ClimbsSetAsideKept));
}

std::optional<Json> RaceSoloEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void RaceSoloEventState::KeepWhatWasSeenHere(const std::optional<RaceSoloLocalState>& here) {
    // The rules and the first scroll down the ladder were shown on this device, whatever the copy says of them.
    if (!here) return;
    if (!State) State = RaceSoloLocalState::GetDefault();
    State->KeepWhatWasSeen(*here);
}

void RaceSoloEventState::ProcessServerSnapshot(const std::string& json) {
    const std::optional<RaceSoloLocalState> here = State ? std::optional(*State) : std::nullopt;
    PaidWindows::TakeDownload(*this, json, &RaceSoloEventState::ChestsPaid, true);
    KeepWhatWasSeenHere(here);
    // The marks kept beside the copy name chests paid here that the copy's climb of that window does not know of, such
    // as one claimed while this state waited for the copy: they stand claimed in it, as in a climb joined again.
    if (!State || !State->IsParticipating || !State->CurrentEntryState) return;
    RaceSoloEntry& climb = *State->CurrentEntryState;
    for (const int index : PaidWindows::IdsOf(ChestsPaid, climb.StartTimeUtc()))
        if (index >= 0 && index < climb.CheckpointsCount() &&
            std::ranges::find(climb.CheckpointRewardsClaimedIndices, index) == climb.CheckpointRewardsClaimedIndices.end()) {
            climb.CheckpointRewardsClaimedIndices.push_back(index);
            climb.CheckpointsPaidBeforeIndices.push_back(index);
        }
}

void RaceSoloEventState::TakeServerSnapshotWhole(const std::string& json) {
    const std::optional<RaceSoloLocalState> here = State ? std::optional(*State) : std::nullopt;
    PaidWindows::TakeDownload(*this, json, &RaceSoloEventState::ChestsPaid, false);
    KeepWhatWasSeenHere(here);
    // The climbs set aside are this device's progress, which the player did not keep. One that the copy holds, running
    // or left, is that climb as the player keeps it, and ends there; any other ends with the progress it was part of.
    std::erase_if(ClimbsSetAside, [this](const RaceSoloClimbSetAside& aside) { return HoldsTheClimb(*aside.Entry); });
    for (RaceSoloClimbSetAside& aside : ClimbsSetAside)
        aside.LetGo = true;
}

void RaceSoloEventState::TakeServerSnapshotOverWhatWasSent(const std::string& json) {
    const std::optional<RaceSoloLocalState> here = State ? std::optional(*State) : std::nullopt;
    PaidWindows::TakeDownload(*this, json, &RaceSoloEventState::ChestsPaid, false);
    KeepWhatWasSeenHere(here);
}

bool RaceSoloEventState::HoldsTheClimb(const RaceSoloEntry& climb) const {
    if (!State) return false;
    const auto same = [&](DateTime start, DateTime joined) {
        return start == climb.StartTimeUtc() && joined == climb.JoinTimeUtc();
    };
    if (State->IsParticipating && State->CurrentEntryState &&
        same(State->CurrentEntryState->StartTimeUtc(), State->CurrentEntryState->JoinTimeUtc()))
        return true;
    return State->EventEntriesCount > 0 &&
           same(State->LastEntryState.StartTimeUtc.Value(), State->LastEntryState.JoinTimeUtc.Value());
}

} // namespace pitfold
