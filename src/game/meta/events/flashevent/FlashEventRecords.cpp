#include "game/meta/events/flashevent/FlashEventRecords.h"

namespace pitfold {

void FlashEventEntryData::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("LevelBracketIndex", LevelBracketIndex);
    fields("Stages", Stages);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
}

void FlashEventDuelEntryData::Describe(Fields& fields) {
    fields("PlayFabEventId", PlayFabEventId);
    fields("StageIndex", StageIndex);
    fields("EndTimeUtc", EndTimeUtc);
    fields("BotSystemId", BotSystemId);
    fields("JoinIndex", JoinIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
}

void FlashEventDuelState::Describe(Fields& fields) {
    fields("_data", Data);
    fields("PlayerScore", PlayerScore);
    fields("EndState", EndState);
    fields("IsRewardClaimed", IsRewardClaimed);
    fields("HasProgressionPopupBeenShownSinceEnding", HasProgressionPopupBeenShownSinceEnding);
}

void FlashEventEntry::Describe(Fields& fields) {
    fields("_data", Data);
    fields("PreviousDuelState", PreviousDuelState);
    fields("CurrentDuelState", CurrentDuelState);
    fields("DuelEntriesCount", DuelEntriesCount);
    fields("PlayerDuelWinsCount", PlayerDuelWinsCount);
    fields("OpponentDuelWinsCount", OpponentDuelWinsCount);
    fields("PreviousDuelsPlayerScoreSum", PreviousDuelsPlayerScoreSum);
    fields("StageRewardsClaimedIndices", StageRewardsClaimedIndices);
    fields("EndState", EndState);
    fields("EndSessionIndex", EndSessionIndex);
    fields("HasRewardEverBeenAvailable", HasRewardEverBeenAvailable);
    fields("LevelsPlayedSinceLastTimeRewardBecameAvailableCount", LevelsPlayedSinceLastTimeRewardBecameAvailableCount);
    fields("LevelsPlayedSinceEventEndedCount", LevelsPlayedSinceEventEndedCount);
    fields("LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount",
           LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount);
    fields("LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount",
           LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount);
    fields("HasProgressionScreenBeenShownSinceReachingFirstStage",
           HasProgressionScreenBeenShownSinceReachingFirstStage);
    fields("HasProgressionScreenBeenShownSinceEventEnded", HasProgressionScreenBeenShownSinceEventEnded);
    fields("HasProgressionScreenBeenShownSincePlayerLost", HasProgressionScreenBeenShownSincePlayerLost);
}

void FlashEventPreviousEntryData::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("LevelBracketIndex", LevelBracketIndex);
    fields("StagesCount", StagesCount);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
    fields("HighestWonStageIndex", HighestWonStageIndex);
    fields("StageRewardsClaimedCount", StageRewardsClaimedCount);
    fields("EndState", EndState);
    fields("EndSessionIndex", EndSessionIndex);
}

void FlashEventLocalState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("CurrentEntryState", CurrentEntryState);
    fields("PreviousEntryState", PreviousEntryState);
    fields("HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown);
    fields("HasInfoScreenBeenShown", HasInfoScreenBeenShown);
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("EventEntriesCount", EventEntriesCount);
    fields("BotSystemSeed", BotSystemSeed);
}

void FlashEventButtonState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("EntryIndex", EntryIndex);
    fields("_endTimeUtc", _endTimeUtc);
    fields("AvailableRewardsCount", AvailableRewardsCount);
    fields("EndState", EndState);
    fields("IsParticipatingInDuel", IsParticipatingInDuel);
    fields("DuelIndex", DuelIndex);
    fields("_duelEndTimeUtc", _duelEndTimeUtc);
    fields("Score", Score);
    fields("DuelEndState", DuelEndState);
}

void FlashEventProgressionScreenState::Describe(Fields& fields) {
    fields("EntryIndex", EntryIndex);
    fields("_endTimeUtc", _endTimeUtc);
    fields("StageRewardsClaimedIndices", StageRewardsClaimedIndices);
    fields("HighestWonStageIndex", HighestWonStageIndex);
    fields("AvailableRewardsCount", AvailableRewardsCount);
    fields("EndState", EndState);
    fields("PreviousDuelIndex", PreviousDuelIndex);
    fields("PreviousDuelStageIndex", PreviousDuelStageIndex);
    fields("PreviousDuelEndState", PreviousDuelEndState);
    fields("IsParticipatingInDuel", IsParticipatingInDuel);
    fields("CurrentDuelIndex", CurrentDuelIndex);
    fields("CurrentDuelStageIndex", CurrentDuelStageIndex);
    fields("_duelEndTimeUtc", _duelEndTimeUtc);
    fields("PlayerScore", PlayerScore);
    fields("BotScore", BotScore);
    fields("DuelEndState", DuelEndState);
}

} // namespace pitfold
