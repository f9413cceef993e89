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

/// The look of a chest that is opened on screen.
enum class ChestType {
    STAR_CHEST,
    LEVEL_CHEST,
    GIFT_TIER_1,
    GIFT_TIER_2,
    GIFT_TIER_3,
    GIFT_TIER_4,
    SOLO_EVENT_TIER_1,
    SOLO_EVENT_TIER_2,
    SOLO_EVENT_TIER_3,
    TEAM_EVENT_TIER_1,
    TEAM_EVENT_TIER_2,
    TEAM_EVENT_TIER_3,
    DUEL_EVENT_TIER_1,
    DUEL_EVENT_TIER_2,
    DUEL_EVENT_TIER_3,
    GOLD,
    SILVER,
    BRONZE,
    STRIKE_RUSH_TIER_1,
    STRIKE_RUSH_TIER_2,
    STRIKE_RUSH_TIER_3,
    NONE,
    CHAIN_OFFERS_CHEST_1,
    CHAIN_OFFERS_CHEST_2,
    CHAIN_OFFERS_CHEST_3,
    CHAIN_OFFERS_CHEST_4,
    CHAIN_OFFERS_CHEST_5,
};
ENUM_NAMES(ChestType, STAR_CHEST, LEVEL_CHEST, GIFT_TIER_1, GIFT_TIER_2, GIFT_TIER_3, GIFT_TIER_4, SOLO_EVENT_TIER_1,
           SOLO_EVENT_TIER_2, SOLO_EVENT_TIER_3, TEAM_EVENT_TIER_1, TEAM_EVENT_TIER_2, TEAM_EVENT_TIER_3,
           DUEL_EVENT_TIER_1, DUEL_EVENT_TIER_2, DUEL_EVENT_TIER_3, GOLD, SILVER, BRONZE, STRIKE_RUSH_TIER_1,
           STRIKE_RUSH_TIER_2, STRIKE_RUSH_TIER_3, NONE, CHAIN_OFFERS_CHEST_1, CHAIN_OFFERS_CHEST_2,
           CHAIN_OFFERS_CHEST_3, CHAIN_OFFERS_CHEST_4, CHAIN_OFFERS_CHEST_5)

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
