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

void RaceSoloEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("LatestClock", LatestClock, Mark::LocalOnly);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("ChestsPaid", ChestsPaid);
}

void RaceSoloEventState::OnAfterDeserialize() {
    PaidWindows::Keep(ChestsPaid);
}

std::optional<Json> RaceSoloEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void RaceSoloEventState::ProcessServerSnapshot(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &RaceSoloEventState::ChestsPaid, true);
}

void RaceSoloEventState::TakeServerSnapshotWhole(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &RaceSoloEventState::ChestsPaid, false);
}

} // namespace pitfold
