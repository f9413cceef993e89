/*
 * Gives each saved record of the race its layout: a Describe hands a Fields visitor one key and
 * one member at a time. ClassicRaceLocalState is the root, holding the running entry, which nests
 * its join data, and a flat summary of the last one left. The button and progression screen states
 * are layouts of their own. Keys are literals apart from the member names, so a member can be
 * renamed freely, while a changed key no longer matches what older saves hold.
 */
#include "game/meta/races/classicrace/ClassicRaceRecords.h"

namespace pitfold {

void ClassicRaceEntryData::Describe(Fields& fields) {
    fields("PlayFabEventId", PlayFabEventId);
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("DifficultyIndex", DifficultyIndex);
    fields("StageIndex", StageIndex);
    fields("LevelsToBeat", LevelsToBeat);
    fields("EntryIndex", EntryIndex);
    fields("EntryInEventIndex", EntryInEventIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
}

void ClassicRaceEntry::Describe(Fields& fields) {
    fields("_data", Data);
    // The standings are rebuilt from the social-event store, so the backend's copy goes without them.
    fields("Participants", Participants, Mark::LocalOnly);
    // Carries the same mark as Participants, as does the finished list, so the three stay
    // together: a copy has all the standings or none.
    fields("SortedParticipants", SortedParticipants, Mark::LocalOnly);
    fields("FinishedParticipants", FinishedParticipants, Mark::LocalOnly);
    fields("IsRewardClaimed", IsRewardClaimed);
    fields("EndSessionIndex", EndSessionIndex);
    // None means the race still runs. IsFinished is derived from this value, so no separate flag
    // is saved that could disagree with it.
    fields("EndState", EndState);
    fields("HasRewardEverBeenAvailable", HasRewardEverBeenAvailable);
    fields("LevelsPlayedSinceLastTimeRewardBecameAvailableCount", LevelsPlayedSinceLastTimeRewardBecameAvailableCount);
    fields("LevelsPlayedSinceEventEndedCount", LevelsPlayedSinceEventEndedCount);
    fields("LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount",
           LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount);
    fields("LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount",
           LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount);
    fields("HasProgressionScreenBeenShownSinceEventEnded", HasProgressionScreenBeenShownSinceEventEnded);
    fields("HasProgressionScreenBeenShownSinceEventEndedAndPlayerDidNotWin",
           HasProgressionScreenBeenShownSinceEventEndedAndPlayerDidNotWin);
    fields("HasProgressionScreenBeenShownSincePlayerLost", HasProgressionScreenBeenShownSincePlayerLost);
}

// Repeats the join data without PlayFabEventId, then adds how the race ended.
void ClassicRacePreviousEntryData::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("DifficultyIndex", DifficultyIndex);
    fields("StageIndex", StageIndex);
    fields("LevelsToBeat", LevelsToBeat);
    fields("EntryIndex", EntryIndex);
    fields("EntryInEventIndex", EntryInEventIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
    fields("EndSessionIndex", EndSessionIndex);
    fields("EndState", EndState);
    fields("PlayerScore", PlayerScore);
    // Counted from 0, so 0 is first place, and also what a default record holds. Check that an
    // entry was ever left before reading it, as BringBackARaceSetAside does with
    // EventEntriesCount.
    fields("PlayerPosition", PlayerPosition);
    fields("IsRewardClaimed", IsRewardClaimed);
}

void EventIdentifier::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
}

void ClassicRaceLocalState::Describe(Fields& fields) {
    // Changes together with CurrentEntryState: setting a race aside clears this flag and puts an
    // empty entry in place.
    fields("IsParticipatingInRace", IsParticipatingInRace);
    // RestoreRaceBots seeds the opponents from this value, so a different one would give the race
    // other opponents.
    fields("EnrollmentDate", EnrollmentDate);
    fields("DebugOffsetMinutes", DebugOffsetMinutes);
    fields("CurrentEntryState", CurrentEntryState);
    fields("PreviousEntryState", PreviousEntryState);
    fields("HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown);
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("EventEntriesCount", EventEntriesCount);
    fields("CompletedAllStagesEvents", CompletedAllStagesEvents);
}

void ClassicRaceButtonState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("EntryIndex", EntryIndex);
    fields("_endTimeUtc", _endTimeUtc);
    fields("LevelsToBeat", LevelsToBeat);
    fields("PlayerScore", PlayerScore);
    fields("PlayerPosition", PlayerPosition);
    fields("IsRewardAvailable", IsRewardAvailable);
    fields("EndState", EndState);
}

void ClassicRaceProgressionScreenState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("EntryIndex", EntryIndex);
    fields("_endTimeUtc", _endTimeUtc);
    fields("LevelsToBeat", LevelsToBeat);
    // Unlike the entry's lists, these go without the LocalOnly mark.
    fields("Participants", Participants);
    fields("SortedParticipants", SortedParticipants);
    fields("EndState", EndState);
    fields("IsRewardClaimed", IsRewardClaimed);
}

} // namespace pitfold
