#include "game/meta/events/soloevent/SoloEventState.h"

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
}

} // namespace pitfold
