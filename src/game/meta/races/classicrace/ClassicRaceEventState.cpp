#include "game/meta/races/classicrace/ClassicRaceEventState.h"

namespace pitfold {

void ClassicRaceEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ProgressionScreenState", ProgressionScreenState, Mark::LocalOnly);
    fields("HasJoinReminderBeenScheduled", HasJoinReminderBeenScheduled);
    fields("HasClaimReminderBeenScheduled", HasClaimReminderBeenScheduled);
    fields("LastAttemptTime", LastAttemptTime);
}

} // namespace pitfold
