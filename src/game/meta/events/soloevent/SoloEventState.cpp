#include "game/meta/events/soloevent/SoloEventState.h"

#include "game/meta/shared/PaidMarksDownload.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

void SoloEventTimeOut::Describe(Fields& fields) {
    fields("FinalPositionBefore", FinalPositionBefore);
    fields("EndedTimeBefore", EndedTimeBefore);
    fields("EndRecordWaits", EndRecordWaits);
    fields("FoundByALaunch", FoundByALaunch);
    fields("FoundAt", FoundAt);
    fields("LeftEntry", LeftEntry);
    fields("LeftEntryEndRecord", LeftEntryEndRecord);
}

void SoloEventBeforeJoin::Describe(Fields& fields) {
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("LastEnteredEventIndex", LastEnteredEventIndex);
    fields("LastEnteredEventWeek", LastEnteredEventWeek);
    fields("LastEnteredEventDifficulty", LastEnteredEventDifficulty);
    fields("TimeOut", TimeOut);
}

void SoloEventState::Describe(Fields& fields) {
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("LastEnteredEventIndex", LastEnteredEventIndex);
    fields("LastEnteredEventWeek", LastEnteredEventWeek);
    fields("LastEnteredEventDifficulty", LastEnteredEventDifficulty);
    fields("LastFinishedEventFinalPosition", LastFinishedEventFinalPosition);
    fields("HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown);
    fields("HasProgressionScreenBeenShownSinceEventEnded", HasProgressionScreenBeenShownSinceEventEnded);
    fields("HasProgressionScreenBeenShownSincePlayerLost", HasProgressionScreenBeenShownSincePlayerLost);
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("TimeOut", TimeOut);
    fields("BeforeJoin", BeforeJoin);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("DishesPaid", DishesPaid);
}

void SoloEventState::OnAfterDeserialize() {
    PaidWindows::Keep(DishesPaid);
}

std::optional<Json> SoloEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void SoloEventState::ProcessServerSnapshot(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &SoloEventState::DishesPaid, true);
}

void SoloEventState::TakeServerSnapshotWhole(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &SoloEventState::DishesPaid, false);
}

} // namespace pitfold
