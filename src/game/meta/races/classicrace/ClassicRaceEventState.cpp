#include "game/meta/races/classicrace/ClassicRaceEventState.h"

#include "game/meta/shared/PaidWindows.h"

namespace pitfold {

void ClassicRaceEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("State", State);
    fields("LastAttemptTime", LastAttemptTime);
}

void ClassicRaceBeforeJoin::Describe(Fields& fields) {
    fields("State", State);
    fields("LastAttemptTime", LastAttemptTime);
    fields("EntryEndedAhead", EntryEndedAhead);
}

void ClassicRaceEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ProgressionScreenState", ProgressionScreenState, Mark::LocalOnly);
    fields("HasJoinReminderBeenScheduled", HasJoinReminderBeenScheduled);
    fields("HasClaimReminderBeenScheduled", HasClaimReminderBeenScheduled);
    fields("LastAttemptTime", LastAttemptTime);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("BeforeJoin", BeforeJoin);
    fields("JoinLivesPaid", JoinLivesPaid);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

void ClassicRaceEventState::OnAfterDeserialize() {
    PaidWindows::Keep(JoinLivesPaid);
}

} // namespace pitfold
