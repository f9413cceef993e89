#pragma once

#include "game/config/RewardsForward.h"
#include "game/meta/races/solorace/RaceSoloConfig.h"
#include "game/meta/shared/SerializableDateTime.h"

namespace pitfold {

enum class RaceSoloEndStates { None = 0, Won = 1, TimedOut = 2 };
ENUM_NAMES(RaceSoloEndStates, None, Won, TimedOut)

enum class RaceSoloScoreEvent : uint8_t { LevelWon = 0, LevelLost = 1, LevelQuit = 2 };
ENUM_NAMES(RaceSoloScoreEvent, LevelWon, LevelLost, LevelQuit)

/// What an entry fixed when the player joined, the ladder included, so that a new configuration leaves a running climb
/// alone.
struct RaceSoloEntryData {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int LevelBracketIndex = 0;
    int ConfigurationIndex = 0;
    DifficultyVariation Configuration;
    int EntryIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;

    void Describe(Fields& fields);
    bool operator==(const RaceSoloEntryData&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;
};

/// A checkpoint in the terms that the game grants.
struct RaceSoloCheckpointData {
    int PointsRequired = 0;
    std::vector<RewardSettings> Rewards;
};

/// What was left of the previous entry.
struct LastRaceSoloEntry {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int LevelBracketIndex = 0;
    int ConfigurationIndex = 0;
    int CheckpointsCount = 0;
    int EntryIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;
    int Score = 0;
    int CheckpointRewardsClaimedCount = 0;
    RaceSoloEndStates EndState = RaceSoloEndStates::None;
    int EndSessionIndex = 0;
    int LastCheckpointReachedIndex = 0;

    void Describe(Fields& fields);
    bool operator==(const LastRaceSoloEntry&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;
};

/// The arithmetic of a climb over a score progression and a ladder, shared by the entry and every screen.
namespace RaceSoloUtils {

int GetScore(const std::vector<int>& scoreProgression);
/// The score at `index`, clamped to the progression; `index` becomes the position read, -1 when there is none.
int GetScore(const std::vector<int>& scoreProgression, int& index);
int GetScoreAt(const std::vector<int>& scoreProgression, int index);
int GetLastCheckpointReachedIndex(int score, const std::vector<RaceSoloCheckpointData>& checkpoints);
bool IsAtCheckpointOrFloor(int score, const std::vector<RaceSoloCheckpointData>& checkpoints);
int CalculateAvailableRewardsAtScore(int score, const std::vector<RaceSoloCheckpointData>& checkpoints,
                                     const std::vector<int>& claimedRewardsIndices);
/// A won level climbs one point, never past the top; a lost or quit one falls back to the last checkpoint reached.
void AddScoreEvent(RaceSoloScoreEvent scoreEvent, std::vector<int>& scoreProgression,
                   const std::vector<RaceSoloCheckpointData>& checkpoints, int& lastCheckpointReachedIndex);

} // namespace RaceSoloUtils

/// One climb of one window.
class RaceSoloEntry {
public:
    RaceSoloEntry();
    explicit RaceSoloEntry(RaceSoloEntryData data);
    ~RaceSoloEntry();

    void Describe(Fields& fields);

    const RaceSoloEntryData& Data() const { return _data; }
    int WeekInYearIndex() const { return _data.WeekInYearIndex; }
    int EventInWeekIndex() const { return _data.EventInWeekIndex; }
    DateTime StartTimeUtc() const { return _data.StartTimeUtc.Value(); }
    DateTime EndTimeUtc() const { return _data.EndTimeUtc.Value(); }
    /// For testers: brings the end of the window nearer.
    void SetEndTimeUtc(DateTime value) { _data.EndTimeUtc.SetValue(value); }
    int LevelBracketIndex() const { return _data.LevelBracketIndex; }
    int ConfigurationIndex() const { return _data.ConfigurationIndex; }
    int EntryIndex() const { return _data.EntryIndex; }
    DateTime JoinTimeUtc() const { return _data.JoinTimeUtc.Value(); }
    int JoinSessionIndex() const { return _data.JoinSessionIndex; }
    int JoinLevel() const { return _data.JoinLevel; }

    const std::vector<RaceSoloCheckpointData>& Checkpoints() const;
    int CheckpointsCount() const { return int(Checkpoints().size()); }
    const std::vector<int>& ScoreProgression() const { return _cachedScoreProgression; }
    int Score() const { return RaceSoloUtils::GetScore(_cachedScoreProgression); }
    int MaxScore() const;
    int LastCheckpointReachedIndex() const { return _cachedLastCheckpointReachedIndex; }
    int AvailableRewardsCount() const;
    bool IsRewardAvailable() const { return AvailableRewardsCount() > 0; }
    bool IsLastCheckpointReached() const { return _cachedLastCheckpointReachedIndex >= CheckpointsCount() - 1; }
    bool IsFinished() const { return EndState != RaceSoloEndStates::None; }

    void AddScoreEvent(RaceSoloScoreEvent scoreEvent);
    /// The scores between which the climb to checkpoint `index` runs; (-1, -1) past the ladder.
    std::pair<int, int> GetMinMaxPointsForCheckpoint(int checkpointIndex) const;
    LastRaceSoloEntry GetEndState() const;
    std::string ContentsToString(std::string_view linePrefix) const;

    std::vector<int> CheckpointRewardsClaimedIndices;
    RaceSoloEndStates EndState = RaceSoloEndStates::None;
    int EndSessionIndex = 0;
    bool HasRewardEverBeenAvailable = false;
    int LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    int LevelsPlayedSinceEventEndedCount = 0;
    int LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount = 0;
    int LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount = 0;
    bool HasProgressionScreenBeenShownSinceReachingFirstCheckpoint = false;
    bool HasProgressionScreenBeenShownSinceEventEnded = false;
    bool HasProgressionScreenBeenShownSincePlayerLost = false;
    /// Joined with the clock set back into a window that the game had seen end: taken back, once the clock has
    /// passed its end again, if it paid nothing.
    bool JoinedAfterItsEnd = false;
    /// The checkpoints whose chests another climb of this window had paid when this one was joined: they count as
    /// claimed here, and pay nothing again.
    std::vector<int> CheckpointsPaidBeforeIndices;

private:
    void BuildCheckpoints() const;

    RaceSoloEntryData _data;
    std::vector<int> _cachedScoreProgression;
    int _cachedLastCheckpointReachedIndex = -1;
    mutable std::vector<RaceSoloCheckpointData> _checkpoints;
    mutable bool _checkpointsBuilt = false;
};

/// The solo race's part of the save: whether the player climbs, and what is left of earlier climbs.
class RaceSoloLocalState {
public:
    RaceSoloLocalState() = default;
    RaceSoloLocalState(bool isParticipating, std::shared_ptr<RaceSoloEntry> currentEntryState,
                       LastRaceSoloEntry lastEntryState, bool hasOnboardingPopupBeenShown,
                       bool hasFirstTimeProgressionAnimationBeenShown, int eventsPlayedCount, int eventEntriesCount);
    static std::shared_ptr<RaceSoloLocalState> GetDefault() { return std::make_shared<RaceSoloLocalState>(); }

    void Describe(Fields& fields);
    /// The current entries are compared as objects, not as values.
    bool operator==(const RaceSoloLocalState& other) const;
    std::string ContentsToString(std::string_view linePrefix) const;
    /// What the player has seen once stays seen when another state takes this one's place.
    void KeepWhatWasSeen(const RaceSoloLocalState& before);

    bool IsParticipating = false;
    std::shared_ptr<RaceSoloEntry> CurrentEntryState = std::make_shared<RaceSoloEntry>();
    LastRaceSoloEntry LastEntryState;
    bool HasOnboardingPopupBeenShown = false;
    bool HasFirstTimeProgressionAnimationBeenShown = false;
    int EventsPlayedCount = 0;
    int EventEntriesCount = 0;
};

/// What the home button showed last.
struct RaceSoloButtonState {
    static RaceSoloButtonState Load();
    void Save() const;
    RaceSoloButtonState GetCopy() const { return *this; }

    DateTime EndTimeUtc() const { return _endTimeUtc.Value(); }
    void SetEndTimeUtc(DateTime value) { _endTimeUtc.SetValue(value); }

    void Describe(Fields& fields);

    bool IsParticipating = false;
    SerializableDateTime _endTimeUtc;
    int Score = 0;
    int AvailableRewardsCount = 0;
    RaceSoloEndStates EndState = RaceSoloEndStates::None;
    /// Not saved: the value came from the save in this run.
    bool IsInitialized = false;
};

/// How far the race screen has shown the score progression.
struct RaceSoloScreenState {
    static RaceSoloScreenState Load();
    static void Save(const RaceSoloScreenState& state);
    static void Delete();
    static bool Exists();

    DateTime EndTimeUtc() const { return _endTimeUtc.Value(); }
    void SetEndTimeUtc(DateTime value) { _endTimeUtc.SetValue(value); }

    void Describe(Fields& fields);
    bool operator==(const RaceSoloScreenState&) const = default;

    SerializableDateTime _endTimeUtc;
    /// The screen shows the score at position `ScoreProgressionCount` - 1.
    int ScoreProgressionCount = 0;
    /// Position of the best score shown; 0 when none was.
    int BestScoreIndex = 0;
    /// Not saved.
    bool IsInitialized = false;
};

} // namespace pitfold
