#pragma once

#include <memory>

#include "game/meta/shared/SerializableDateTime.h"

namespace pitfold {

enum class SoloEventEndStates { None = 0, Won = 1, TimedOut = 2 };
ENUM_NAMES(SoloEventEndStates, None, Won, TimedOut)

/// The solo event's current entry. Only the underscored members are read back; the plain ones are written beside them
/// for whoever reads the file.
class SoloEventLocalState : public std::enable_shared_from_this<SoloEventLocalState> {
public:
    void Describe(Fields& fields);

    /// The saved entry itself, shared with the save; a new default one when the save holds none yet, which the first
    /// change attaches.
    static std::shared_ptr<SoloEventLocalState> Load();
    static std::shared_ptr<SoloEventLocalState> GetDefault();
    /// Makes this the saved entry and marks the save dirty.
    void Save();
    /// Every member but the disable-until time; times by the moment they name.
    bool Equals(const SoloEventLocalState& other) const;
    std::string ToStringFull() const;

    // Each setter saves a change at once, and answers whether there was one.
    bool SetIsParticipating(bool value);
    bool SetWeekIndex(int value);
    bool SetDifficultyIndex(int value);
    bool SetStartTimeUtc(DateTime value);
    bool SetEndTimeUtc(DateTime value);
    bool SetDisabledUntilUtc(DateTime value);
    bool SetEntryIndex(int value);
    bool SetJoinTimeUtc(DateTime value);
    bool SetJoinSessionIndex(int value);
    bool SetScore(int value);
    bool SetEndState(SoloEventEndStates value);
    bool SetEndSessionIndex(int value);
    bool SetMilestoneRewardsClaimed(int value);
    bool SetGamesPlayedSinceRewardBecameAvailable(int value);
    bool SetGamesPlayedSinceEventEnded(int value);
    bool SetGamesPlayedSinceEventEndedOrRewardCollected(int value);
    bool SetHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(bool value);

    bool _isParticipating = false;
    int _weekIndex = 0;
    int _difficultyIndex = -1;
    SerializableDateTime _startTimeUtc = DateTime();
    SerializableDateTime _endTimeUtc = DateTime();
    /// The event is not offered again before this, once an entry is left.
    SerializableDateTime _disabledUntilUtc = DateTime();
    int _entryIndex = 0;
    SerializableDateTime _joinTimeUtc = DateTime();
    int _joinSessionIndex = -1;
    int _localPlayerScore = 0;
    SoloEventEndStates _endState = SoloEventEndStates::None;
    int _endSessionIndex = -1;
    int _milestoneRewardsClaimed = 0;
    int _gamesPlayedSinceRewardBecameAvailable = 0;
    int _gamesPlayedSinceEventEnded = 0;
    int _gamesPlayedSinceEventEndedOrRewardCollected = 0;
    bool _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards = false;
};

/// The entry as the event's screen showed it last.
struct SoloEventScreenState {
    void Describe(Fields& fields);

    /// What the save holds, or a new snapshot without one.
    static SoloEventScreenState Load();
    void Save() const;
    static SoloEventScreenState Create(const SoloEventLocalState& state);
    void Update(const SoloEventLocalState& state);
    bool Equals(const SoloEventLocalState& state) const;

    bool IsParticipating = false;
    int WeekIndex = 0;
    int DifficultyIndex = 0;
    std::optional<SerializableDateTime> EndTimeUtc;
    int EntryIndex = 0;
    std::optional<SerializableDateTime> JoinTimeUtc;
    int JoinSessionIndex = 0;
    int LocalPlayerScore = 0;
    SoloEventEndStates EndState = SoloEventEndStates::None;
    int MilestoneRewardsClaimed = 0;
    int GamesPlayedSinceRewardBecameAvailable = 0;
};

/// What the solo event's home button showed last.
struct ButtonParticipatingState {
    void Describe(Fields& fields);

    /// What the save holds, marked as initialised; all zero without a save.
    static ButtonParticipatingState Load();
    void Save() const;
    static bool Exists();

    bool IsParticipating = false;
    SerializableDateTime EndTimeUtc;
    int ConfigurationIndex = 0;
    int MilestonesCount = 0;
    int Score = 0;
    int LastMilestoneReachedIndex = 0;
    int RewardsClaimedCount = 0;
    /// Not saved.
    bool IsInitialized = false;
};

} // namespace pitfold
