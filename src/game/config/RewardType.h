#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// The numbers are stored in saves and sent to the backend. Timed rewards count in minutes.
enum class RewardType {
    UnlimitedLives = 0,
    UnlimitedBonus = 1,
    Bonus_Compass = 2,
    Bonus_Enlarge = 3,
    Bonus_Magnet = 4,
    Bonus_TimeFreeze = 5,
    Bonus_Chrono = 6,
    Bonus_Lightning = 7,
    Coin = 8,
    WeeklyItem = 9,
    SpecialItem_x2 = 10,
    UnlimitedBonusChrono = 11,
    UnlimitedBonusLightning = 12,
    FreeLife = 13,
    LifeRefill = 14,
    RewardContainer = 15,
    None = 16,
    Star = 17,
    Life = 18,
};
ENUM_NAMES_ELSEWHERE(RewardType)

enum class ContainerStyle { None, Common, Uncommon, Rare, Epic };
ENUM_NAMES_ELSEWHERE(ContainerStyle)

/// Whether the quantity of a reward of this type is a length of time.
bool IsTimedReward(RewardType type);

} // namespace pitfold
