/*
 * Gives the flash event's records their behaviour: a `Describe` per record that names its values
 * to a `Fields` visitor, and the step that turns a ladder's server rewards into game rewards. The
 * local state is the root; it holds the current entry, which holds its join data and its duels,
 * and beside it a flat summary of the entry before. `Stages` is derived from the entry's data on
 * first use and is not described with it. The last two records, for the button and the progression
 * screen, hold plain values rather than links to an entry or duel.
 */
#include "game/meta/events/flashevent/FlashEventRecords.h"

#include "game/config/Rewards.h"

namespace pitfold {

// These are defined here, after `Rewards.h`, because creating, copying or destroying a vector of
// `RewardSettings` needs the complete type; a forward declaration is not enough.
FlashEventStageData::FlashEventStageData() = default;
FlashEventStageData::FlashEventStageData(int botDifficulty, std::vector<RewardSettings> rewards)
    : BotDifficulty(botDifficulty), Rewards(std::move(rewards)) {}
FlashEventStageData::FlashEventStageData(const FlashEventStageData& other) = default;
FlashEventStageData::FlashEventStageData(FlashEventStageData&& other) noexcept = default;
FlashEventStageData& FlashEventStageData::operator=(const FlashEventStageData& other) = default;
FlashEventStageData& FlashEventStageData::operator=(FlashEventStageData&& other) noexcept = default;
FlashEventStageData::~FlashEventStageData() = default;

// Gives exactly one parsed stage per input stage, in the same order, so a stage index means the
// same in both lists. A reward that can't be converted is logged and dropped, but its stage stays:
// three rewards with one unknown type leave a stage with two.
std::vector<FlashEventStageData> FlashEventEntry::GetParsed(const std::vector<FlashEventStage>& stages) {
    std::vector<FlashEventStageData> parsed;
    for (const FlashEventStage& stage : stages) {
        // The reference is good only until the next `emplace_back`, which may move the stages; it
        // is taken anew for each stage.
        FlashEventStageData& read = parsed.emplace_back(stage.BotDifficulty, std::vector<RewardSettings>());
        for (const ServerRewardSettings& serverReward : stage.Rewards) {
            RewardSettings reward;
            if (IPlayfabConfigs::TryConvert(serverReward, reward))
                read.Rewards.push_back(reward);
            else
                Log::Error("Unidentified reward of type \"{}\".", serverReward.Type);
        }
    }
    return parsed;
}

// Parses once and keeps the result, so an unknown reward is logged on the first call and not on
// each one. Without `Data` the list is empty, and that is kept too: set `Data` before the first
// call, as a later change is not noticed here.
const std::vector<FlashEventStageData>& FlashEventEntry::Stages() const {
    if (!_stages) _stages = Data ? GetParsed(Data->Stages) : std::vector<FlashEventStageData>();
    return *_stages;
}

void FlashEventEntryData::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("LevelBracketIndex", LevelBracketIndex);
    // The stages are described in their server form; `GetParsed` rebuilds the rewards from them.
    // The entry thus carries its own ladder.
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
    // The key is `_data` while the member is `Data`. The string is the name given to `Fields`, so
    // renaming a member must leave it alone.
    fields("_data", Data);
    fields("PlayerScore", PlayerScore);
    fields("EndState", EndState);
    fields("IsRewardClaimed", IsRewardClaimed);
    fields("HasProgressionPopupBeenShownSinceEnding", HasProgressionPopupBeenShownSinceEnding);
}

// At most two duels are described whole, the current and the previous; of earlier ones only the
// counts and the score sum remain.
void FlashEventEntry::Describe(Fields& fields) {
    fields("_data", Data);
    fields("PreviousDuelState", PreviousDuelState);
    fields("CurrentDuelState", CurrentDuelState);
    fields("DuelEntriesCount", DuelEntriesCount);
    fields("PlayerDuelWinsCount", PlayerDuelWinsCount);
    fields("OpponentDuelWinsCount", OpponentDuelWinsCount);
    fields("PreviousDuelsPlayerScoreSum", PreviousDuelsPlayerScoreSum);
    // Holds the stage indices themselves, so claims may have gaps: {0, 2} says stage 1 is
    // unclaimed.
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

// A summary without the ladder or the duels: `StagesCount` replaces the stages and a count
// replaces the claimed indices. Claims of {0, 2} become 2, so which stages were claimed can't be
// read back.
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
    // From here on the values sit outside both entries, so replacing an entry does not by itself
    // reset them.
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
    // Of these records only this one has the opponent's score; the duel's own record holds just
    // the player's.
    fields("BotScore", BotScore);
    fields("DuelEndState", DuelEndState);
}

} // namespace pitfold
