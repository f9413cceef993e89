#include "game/meta/races/solorace/RaceSoloEventState.h"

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
}

} // namespace pitfold
