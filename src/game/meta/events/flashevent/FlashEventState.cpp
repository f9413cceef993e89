/*
 * Gives each part of the flash event's saved state a name, by which Fields handles it. The structs
 * nest: the state holds BeforeJoin, which may hold an EntryEndedAhead of its own beside the
 * state's.
 */
#include "game/meta/events/flashevent/FlashEventState.h"

namespace pitfold {

void FlashEventEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("LocalState", LocalState);
    fields("LatestDuelState", LatestDuelState);
    fields("LatestDuelEndTime", LatestDuelEndTime);
    fields("StageEndedTracked", StageEndedTracked);
}

void FlashEventBeforeJoin::Describe(Fields& fields) {
    fields("LocalState", LocalState);
    fields("StageEndedTracked", StageEndedTracked);
    fields("EntryEndedAhead", EntryEndedAhead);
}

void FlashEventState::Describe(Fields& fields) {
    fields("LocalState", LocalState);
    // ButtonState and ScreenState hold what the player saw last, so that the next view can animate
    // from it; both are marked LocalOnly.
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LatestSelectedBotArchetypes", LatestSelectedBotArchetypes);
    fields("LatestDuelState", LatestDuelState);
    fields("LatestDuelEndTime", LatestDuelEndTime);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("StageEndedTracked", StageEndedTracked);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("BeforeJoin", BeforeJoin);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

} // namespace pitfold
