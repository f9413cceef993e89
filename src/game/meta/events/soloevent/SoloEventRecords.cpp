#include "game/meta/events/soloevent/SoloEventRecords.h"

namespace pitfold {
namespace {

std::string Plain(const SerializableDateTime& date) {
    return date.Value().ToIso();
}

} // namespace

void SoloEventLocalState::Describe(Fields& fields) {
    fields("_isParticipating", _isParticipating);
    fields("_weekIndex", _weekIndex);
    fields("_difficultyIndex", _difficultyIndex);
    fields("_startTimeUtc", _startTimeUtc);
    fields("_endTimeUtc", _endTimeUtc);
    fields("_disabledUntilUtc", _disabledUntilUtc);
    fields("_entryIndex", _entryIndex);
    fields("_joinTimeUtc", _joinTimeUtc);
    fields("_joinSessionIndex", _joinSessionIndex);
    fields("_localPlayerScore", _localPlayerScore);
    fields("_endState", _endState);
    fields("_endSessionIndex", _endSessionIndex);
    fields("_milestoneRewardsClaimed", _milestoneRewardsClaimed);
    fields("_gamesPlayedSinceRewardBecameAvailable", _gamesPlayedSinceRewardBecameAvailable);
    fields("_gamesPlayedSinceEventEnded", _gamesPlayedSinceEventEnded);
    fields("_gamesPlayedSinceEventEndedOrRewardCollected", _gamesPlayedSinceEventEndedOrRewardCollected);
    fields("_hasPlayerOpenedProgressionScreenSinceCollectingAllRewards",
           _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards);

    // The mirrors: written for readers of the file, never read back.
    auto isParticipating = _isParticipating;
    auto weekIndex = _weekIndex;
    auto difficultyIndex = _difficultyIndex;
    auto startTime = Plain(_startTimeUtc);
    auto endTime = Plain(_endTimeUtc);
    auto entryIndex = _entryIndex;
    auto joinTime = Plain(_joinTimeUtc);
    auto disabledUntil = Plain(_disabledUntilUtc);
    auto joinSession = _joinSessionIndex;
    auto score = _localPlayerScore;
    auto endState = _endState;
    auto endSession = _endSessionIndex;
    auto claimed = _milestoneRewardsClaimed;
    auto sinceAvailable = _gamesPlayedSinceRewardBecameAvailable;
    auto sinceEnded = _gamesPlayedSinceEventEnded;
    auto sinceEndedOrCollected = _gamesPlayedSinceEventEndedOrRewardCollected;
    auto openedSinceCollecting = _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards;
    fields("IsParticipating", isParticipating, Mark::WriteOnly);
    fields("WeekIndex", weekIndex, Mark::WriteOnly);
    fields("DifficultyIndex", difficultyIndex, Mark::WriteOnly);
    fields("StartTimeUtc", startTime, Mark::WriteOnly);
    fields("EndTimeUtc", endTime, Mark::WriteOnly);
    fields("EntryIndex", entryIndex, Mark::WriteOnly);
    fields("JoinTimeUtc", joinTime, Mark::WriteOnly);
    fields("DisabledUntilUtc", disabledUntil, Mark::WriteOnly);
    fields("JoinSessionIndex", joinSession, Mark::WriteOnly);
    fields("LocalPlayerScore", score, Mark::WriteOnly);
    fields("EndState", endState, Mark::WriteOnly);
    fields("EndSessionIndex", endSession, Mark::WriteOnly);
    fields("MilestoneRewardsClaimed", claimed, Mark::WriteOnly);
    fields("GamesPlayedSinceRewardBecameAvailable", sinceAvailable, Mark::WriteOnly);
    fields("GamesPlayedSinceEventEnded", sinceEnded, Mark::WriteOnly);
    fields("GamesPlayedSinceEventEndedOrRewardCollected", sinceEndedOrCollected, Mark::WriteOnly);
    fields("HasPlayerOpenedProgressionScreenSinceCollectingAllRewards", openedSinceCollecting, Mark::WriteOnly);
}

void SoloEventScreenState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("WeekIndex", WeekIndex);
    fields("DifficultyIndex", DifficultyIndex);
    fields("EndTimeUtc", EndTimeUtc);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("LocalPlayerScore", LocalPlayerScore);
    fields("EndState", EndState);
    fields("MilestoneRewardsClaimed", MilestoneRewardsClaimed);
    fields("GamesPlayedSinceRewardBecameAvailable", GamesPlayedSinceRewardBecameAvailable);
}

void ButtonParticipatingState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("EndTimeUtc", EndTimeUtc);
    fields("ConfigurationIndex", ConfigurationIndex);
    fields("MilestonesCount", MilestonesCount);
    fields("Score", Score);
    fields("LastMilestoneReachedIndex", LastMilestoneReachedIndex);
    fields("RewardsClaimedCount", RewardsClaimedCount);
}

} // namespace pitfold
