#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// A milestone moves Inactive, Active, Completed, and never back.
enum class MilestoneState { Inactive = 0, Active = 1, Completed = 2 };
ENUM_NAMES(MilestoneState, Inactive, Active, Completed)

/// Default is earnable, Locked waits for its path, Granted waits to be claimed.
enum class RewardState { Default = 0, Locked = 1, Granted = 2, Claimed = 3 };
ENUM_NAMES(RewardState, Default, Locked, Granted, Claimed)

enum class RewardProcessResult { Success = 0, FailInvalidReward = 1, StateTransitionNotAllowed = 2 };
ENUM_NAMES(RewardProcessResult, Success, FailInvalidReward, StateTransitionNotAllowed)

/// What one step of an evaluation did. Nothing reports MilestoneActivated or RewardUnlocked.
enum class PassOutcomeType {
    PointsAdded = 0,
    MilestoneActivated = 1,
    MilestonesCompleted = 2,
    RewardUnlocked = 3,
    RewardGranted = 4,
    RewardClaimed = 5,
    PremiumPathActivated = 6,
    PassCompleted = 7,
    BonusBankFilled = 8,
    RewardStateValidated = 9,
};
ENUM_NAMES(PassOutcomeType, PointsAdded, MilestoneActivated, MilestonesCompleted, RewardUnlocked, RewardGranted,
           RewardClaimed, PremiumPathActivated, PassCompleted, BonusBankFilled, RewardStateValidated)

enum class SeasonPassPathType { Free = 0, Premium = 1 };
ENUM_NAMES(SeasonPassPathType, Free, Premium)

} // namespace pitfold
