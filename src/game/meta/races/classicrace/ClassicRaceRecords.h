#pragma once

#include "game/backend/hosted/social/MetaEventParticipant.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/shared/SerializableDateTime.h"

namespace pitfold {

enum class ClassicRaceEndStates { None = 0, Won = 1, Lost = 2, TimedOut = 3, CompletedAllStages = 4 };
ENUM_NAMES(ClassicRaceEndStates, None, Won, Lost, TimedOut, CompletedAllStages)

/// What a race entry fixed when the player joined.
struct ClassicRaceEntryData {
    std::string PlayFabEventId;
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int DifficultyIndex = 0;
    int StageIndex = 0;
    int LevelsToBeat = 0;
    int EntryIndex = 0;
    int EntryInEventIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;

    void Describe(Fields& fields);
};

struct ClassicRacePreviousEntryData;

/// One joined race.
class ClassicRaceEntry {
public:
    ClassicRaceEntry() = default;
    explicit ClassicRaceEntry(ClassicRaceEntryData data) : Data(std::move(data)) {}

    void Describe(Fields& fields);

    /// The local player's, who comes first; 0 without participants.
    int PlayerScore() const;
    /// From 0; the last place when the player is not in the standings, and -1 when they are empty.
    int PlayerPosition() const;
    int GetPosition(const std::string& playerId) const;
    bool IsFinished() const { return EndState != ClassicRaceEndStates::None; }
    /// What is kept of the entry once it is left.
    ClassicRacePreviousEntryData GetEndState() const;

    /// Saved as "_data".
    ClassicRaceEntryData Data;
    std::vector<MetaEventParticipant> Participants;
    std::vector<MetaEventParticipant> SortedParticipants;
    std::vector<MetaEventParticipant> FinishedParticipants;
    bool IsRewardClaimed = false;
    int EndSessionIndex = 0;
    ClassicRaceEndStates EndState = ClassicRaceEndStates::None;
    bool HasRewardEverBeenAvailable = false;
    int LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    int LevelsPlayedSinceEventEndedCount = 0;
    int LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount = 0;
    int LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount = 0;
    bool HasProgressionScreenBeenShownSinceEventEnded = false;
    bool HasProgressionScreenBeenShownSinceEventEndedAndPlayerDidNotWin = false;
    bool HasProgressionScreenBeenShownSincePlayerLost = false;
};

/// What was left of the last ended race entry.
struct ClassicRacePreviousEntryData {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;
    SerializableDateTime StartTimeUtc;
    SerializableDateTime EndTimeUtc;
    int DifficultyIndex = 0;
    int StageIndex = 0;
    int LevelsToBeat = 0;
    int EntryIndex = 0;
    int EntryInEventIndex = 0;
    SerializableDateTime JoinTimeUtc;
    int JoinSessionIndex = 0;
    int JoinLevel = 0;
    int EndSessionIndex = 0;
    ClassicRaceEndStates EndState = ClassicRaceEndStates::None;
    int PlayerScore = 0;
    int PlayerPosition = 0;
    bool IsRewardClaimed = false;

    void Describe(Fields& fields);
    bool operator==(const ClassicRacePreviousEntryData&) const = default;
};

/// One occurrence of a race window.
struct EventIdentifier {
    int WeekInYearIndex = 0;
    int EventInWeekIndex = 0;

    void Describe(Fields& fields);
    bool operator==(const EventIdentifier&) const = default;
};

/// The classic race's part of the save.
class ClassicRaceLocalState {
public:
    static std::shared_ptr<ClassicRaceLocalState> GetDefault() { return std::make_shared<ClassicRaceLocalState>(); }

    void Describe(Fields& fields);
    /// The current entry counts by identity, so a state that holds any entry, as every one read from the save does,
    /// is never the default.
    bool IsDefault() const;

    bool IsParticipatingInRace = false;
    /// The join time in the packed binary form of a date, read back to seed the opponents.
    int64_t EnrollmentDate = 0;
    int DebugOffsetMinutes = 0;
    std::shared_ptr<ClassicRaceEntry> CurrentEntryState = std::make_shared<ClassicRaceEntry>();
    ClassicRacePreviousEntryData PreviousEntryState;
    bool HasOnboardingPopupBeenShown = false;
    int EventsPlayedCount = 0;
    int EventEntriesCount = 0;
    std::vector<EventIdentifier> CompletedAllStagesEvents;
};

/// What the race's home button showed last.
struct ClassicRaceButtonState {
    void Describe(Fields& fields);

    /// From the save, marked as loaded.
    static ClassicRaceButtonState Load();
    /// Into the save, which is then marked dirty.
    void Save() const;
    ClassicRaceButtonState GetCopy() const { return *this; }
    DateTime EndTimeUtc() const { return _endTimeUtc.Value(); }
    void SetEndTimeUtc(DateTime value) { _endTimeUtc.SetValue(value); }

    bool IsParticipating = false;
    int EntryIndex = 0;
    SerializableDateTime _endTimeUtc;
    int LevelsToBeat = 0;
    int PlayerScore = 0;
    int PlayerPosition = 0;
    bool IsRewardAvailable = false;
    ClassicRaceEndStates EndState = ClassicRaceEndStates::None;
    /// Not saved.
    bool IsInitialized = false;
};

/// What the race's progression screen showed last.
struct ClassicRaceProgressionScreenState {
    void Describe(Fields& fields);

    static ClassicRaceProgressionScreenState Load();
    void Save() const;
    ClassicRaceProgressionScreenState GetCopy() const { return *this; }
    DateTime EndTimeUtc() const { return _endTimeUtc.Value(); }
    void SetEndTimeUtc(DateTime value) { _endTimeUtc.SetValue(value); }
    /// From 0; -1 when the id is not in the standings.
    int GetPosition(const std::string& playerId) const;

    bool IsParticipating = false;
    int EntryIndex = 0;
    SerializableDateTime _endTimeUtc;
    int LevelsToBeat = 0;
    std::vector<MetaEventParticipant> Participants;
    std::vector<MetaEventParticipant> SortedParticipants;
    ClassicRaceEndStates EndState = ClassicRaceEndStates::None;
    bool IsRewardClaimed = false;
    /// Not saved.
    bool IsInitialized = false;
};

} // namespace pitfold
