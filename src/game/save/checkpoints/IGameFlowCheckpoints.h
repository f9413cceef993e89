#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"
#include "core/object/Event.h"

namespace pitfold {

enum class GameFlowCheckpointKind {
    GameInitialized = 0,
    HomeAnimationStepCompleted = 1,
    LevelStarted = 5,
    LevelVictory = 6,
    LevelGameOver = 7,
    LevelRevive = 8,
    HardReload = 9,
    AutoSave = 10,
    Debug = 11,
    RewardsGranted = 12,
    ReloadStarted = 13,
    JoinedEvent = 14,
    NewPlayerSetup = 15,
    /// A life that the clock gave back: saved as a reward is, but no claim of the player's.
    LifeRegenerated = 16,
};
ENUM_NAMES(GameFlowCheckpointKind, GameInitialized, HomeAnimationStepCompleted, LevelStarted, LevelVictory,
           LevelGameOver, LevelRevive, HardReload, AutoSave, Debug, RewardsGranted, ReloadStarted, JoinedEvent,
           NewPlayerSetup, LifeRegenerated)

/// The moments of the game at which dirty states are written.
class IGameFlowCheckpoints {
public:
    virtual ~IGameFlowCheckpoints() = default;
    virtual void Trigger(GameFlowCheckpointKind checkpointKind) = 0;
    /// Ends when the save has.
    virtual Task<> TriggerAsync(GameFlowCheckpointKind checkpointKind) = 0;
    /// Raised at once by every checkpoint, ahead of the wait that gathers a burst of them into one save.
    static inline Event<GameFlowCheckpointKind> Triggered;
};

} // namespace pitfold
