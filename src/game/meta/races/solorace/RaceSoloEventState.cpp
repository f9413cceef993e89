#include "game/meta/races/solorace/RaceSoloEventState.h"

namespace pitfold {

void RaceSoloEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("LatestClock", LatestClock, Mark::LocalOnly);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

} // namespace pitfold
