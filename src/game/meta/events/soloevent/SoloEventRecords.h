#pragma once

#include "game/meta/shared/SerializableDateTime.h"

namespace pitfold {

enum class SoloEventEndStates { None = 0, Won = 1, TimedOut = 2 };
ENUM_NAMES(SoloEventEndStates, None, Won, TimedOut)

/// The solo event's current entry. Only the underscored members are read back; the plain ones are written beside them
/// for whoever reads the file.
class SoloEventLocalState {
public:
    void Describe(Fields& fields);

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
