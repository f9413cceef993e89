#pragma once

#include "game/config/RewardsForward.h"
#include "game/meta/events/FlashEventConfig.h"
#include "game/meta/shared/SerializableDateTime.h"

namespace pitfold {

enum class FlashEventEndStates { None = 0, Won = 1, TimedOut = 2 };
ENUM_NAMES(FlashEventEndStates, None, Won, TimedOut)

enum class FlashEventDuelEndStates { None = 0, Won = 1, Lost = 2 };
ENUM_NAMES(FlashEventDuelEndStates, None, Won, Lost)

/// A stage of a joined ladder, its rewards read. Its members are defined beside the reward record, so that holding one
/// needs only the record's name.
struct FlashEventStageData {
    FlashEventStageData();
    FlashEventStageData(int botDifficulty, std::vector<RewardSettings> rewards);
    FlashEventStageData(const FlashEventStageData& other);
    FlashEventStageData(FlashEventStageData&& other) noexcept;
    FlashEventStageData& operator=(const FlashEventStageData& other);
    FlashEventStageData& operator=(FlashEventStageData&& other) noexcept;
    ~FlashEventStageData();

    int BotDifficulty = 0;
    std::vector<RewardSettings> Rewards;
};

/// What an entry fixed when the player joined, the ladder of duels included.
struct FlashEventEntryData {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int LevelBracketIndex = 0;
    std::vector<FlashEventStage> Stages;
    int EntryIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;

    void Describe(Fields& fields);
};

/// Who a duel is against, and when it runs.
struct FlashEventDuelEntryData {
    std::string PlayFabEventId;
    int StageIndex = 0;
    SerializableDateTime EndTimeUtc;
    int BotSystemId = 0;
    int JoinIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;

    void Describe(Fields& fields);
};

struct FlashEventDuelState {
    void Describe(Fields& fields);

    /// Saved as "_data".
    FlashEventDuelEntryData Data;
    int PlayerScore = 0;
    FlashEventDuelEndStates EndState = FlashEventDuelEndStates::None;
    bool IsRewardClaimed = false;
    bool HasProgressionPopupBeenShownSinceEnding = false;
};

/// One entry of an event window: its ladder and its duels.
class FlashEventEntry {
public:
    void Describe(Fields& fields);

    /// The ladder of the entry data, read on first use; empty without data.
    const std::vector<FlashEventStageData>& Stages() const;
    /// A reward that the game does not know is left out, and said once for each reading.
    static std::vector<FlashEventStageData> GetParsed(const std::vector<FlashEventStage>& stages);

    /// Saved as "_data"; none before the player joined.
    std::shared_ptr<FlashEventEntryData> Data;
    FlashEventDuelState PreviousDuelState;
    FlashEventDuelState CurrentDuelState;
    int DuelEntriesCount = 0;
    int PlayerDuelWinsCount = 0;
    int OpponentDuelWinsCount = 0;
    int PreviousDuelsPlayerScoreSum = 0;
    std::vector<int> StageRewardsClaimedIndices;
    FlashEventEndStates EndState = FlashEventEndStates::None;
    int EndSessionIndex = 0;
    bool HasRewardEverBeenAvailable = false;
    int LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    int LevelsPlayedSinceEventEndedCount = 0;
    int LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount = 0;
    int LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount = 0;
    bool HasProgressionScreenBeenShownSinceReachingFirstStage = false;
    bool HasProgressionScreenBeenShownSinceEventEnded = false;
    bool HasProgressionScreenBeenShownSincePlayerLost = false;

private:
    /// Not saved: read again from the data's names after a load.
    mutable std::optional<std::vector<FlashEventStageData>> _stages;
};

/// What was left of the entry left last.
struct FlashEventPreviousEntryData {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int LevelBracketIndex = 0;
    int StagesCount = 0;
    int EntryIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;
    int HighestWonStageIndex = 0;
    int StageRewardsClaimedCount = 0;
    FlashEventEndStates EndState = FlashEventEndStates::None;
    int EndSessionIndex = 0;

    void Describe(Fields& fields);
};

/// The flash event's part of the save.
class FlashEventLocalState {
public:
    void Describe(Fields& fields);

    bool IsParticipating = false;
    std::shared_ptr<FlashEventEntry> CurrentEntryState = std::make_shared<FlashEventEntry>();
    FlashEventPreviousEntryData PreviousEntryState;
    bool HasOnboardingPopupBeenShown = false;
    bool HasInfoScreenBeenShown = false;
    int EventsPlayedCount = 0;
    int EventEntriesCount = 0;
    int BotSystemSeed = 0;
};

/// What the flash event's home button showed last.
struct FlashEventButtonState {
    void Describe(Fields& fields);

    bool IsParticipating = false;
    int EntryIndex = 0;
    SerializableDateTime _endTimeUtc;
    int AvailableRewardsCount = 0;
    FlashEventEndStates EndState = FlashEventEndStates::None;
    bool IsParticipatingInDuel = false;
    int DuelIndex = 0;
    SerializableDateTime _duelEndTimeUtc;
    int Score = 0;
    FlashEventDuelEndStates DuelEndState = FlashEventDuelEndStates::None;
    /// Not saved.
    bool IsInitialized = false;
};

/// What the duel views showed last.
struct FlashEventProgressionScreenState {
    void Describe(Fields& fields);

    int EntryIndex = 0;
    SerializableDateTime _endTimeUtc;
    std::vector<int> StageRewardsClaimedIndices;
    int HighestWonStageIndex = 0;
    int AvailableRewardsCount = 0;
    FlashEventEndStates EndState = FlashEventEndStates::None;
    int PreviousDuelIndex = 0;
    int PreviousDuelStageIndex = 0;
    FlashEventDuelEndStates PreviousDuelEndState = FlashEventDuelEndStates::None;
    bool IsParticipatingInDuel = false;
    int CurrentDuelIndex = 0;
    int CurrentDuelStageIndex = 0;
    SerializableDateTime _duelEndTimeUtc;
    int PlayerScore = 0;
    int BotScore = 0;
    FlashEventDuelEndStates DuelEndState = FlashEventDuelEndStates::None;
    /// Not saved.
    bool IsInitialized = false;
};

} // namespace pitfold
