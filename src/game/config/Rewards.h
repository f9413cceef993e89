#pragma once

#include "core/data/Fields.h"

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
ENUM_NAMES(RewardType, UnlimitedLives, UnlimitedBonus, Bonus_Compass, Bonus_Enlarge, Bonus_Magnet, Bonus_TimeFreeze,
           Bonus_Chrono, Bonus_Lightning, Coin, WeeklyItem, SpecialItem_x2, UnlimitedBonusChrono,
           UnlimitedBonusLightning, FreeLife, LifeRefill, RewardContainer, None, Star, Life)

enum class ContainerStyle { None, Common, Uncommon, Rare, Epic };
ENUM_NAMES(ContainerStyle, None, Common, Uncommon, Rare, Epic)

/// The look of a chest. Its values are in ChestType.h, which only the files that name one include.
enum class ChestType;
ENUM_NAMES_ELSEWHERE(ChestType)

/// One reward, or a chest of them.
struct RewardSettings {
    RewardType Type = RewardType::UnlimitedLives;
    int Quantity = 0;
    pitfold::ContainerStyle ContainerStyle = ContainerStyle::None;
    std::vector<RewardSettings> ContainedRewards;

    static bool IsTimedReward(RewardType type);
    bool IsTimedReward() const { return IsTimedReward(Type); }

    void Describe(Fields& fields);
    bool operator==(const RewardSettings&) const = default;
};

} // namespace pitfold
