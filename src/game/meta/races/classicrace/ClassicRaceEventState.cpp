#include "game/meta/races/classicrace/ClassicRaceEventState.h"

namespace pitfold {

void ClassicRaceEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("State", State);
    fields("LastAttemptTime", LastAttemptTime);
}

void ClassicRaceEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ProgressionScreenState", ProgressionScreenState, Mark::LocalOnly);
    fields("HasJoinReminderBeenScheduled", HasJoinReminderBeenScheduled);
    fields("HasClaimReminderBeenScheduled", HasClaimReminderBeenScheduled);
    fields("LastAttemptTime", LastAttemptTime);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

} // namespace pitfold
