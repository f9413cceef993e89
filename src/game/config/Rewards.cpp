/*
 * Defines the names of the reward enums, the rule for which types count in time, and the described
 * fields of a reward.
 */
#include "game/config/Rewards.h"

namespace pitfold {

ENUM_NAMES_OUT_OF_LINE(RewardType, UnlimitedLives, UnlimitedBonus, Bonus_Compass, Bonus_Enlarge, Bonus_Magnet,
                       Bonus_TimeFreeze, Bonus_Chrono, Bonus_Lightning, Coin, WeeklyItem, SpecialItem_x2,
                       UnlimitedBonusChrono, UnlimitedBonusLightning, FreeLife, LifeRefill, RewardContainer, None, Star,
                       Life)
ENUM_NAMES_OUT_OF_LINE(ContainerStyle, None, Common, Uncommon, Rare, Epic)

bool IsTimedReward(RewardType type) {
    using enum RewardType;
    // A new timed type must be added here too; otherwise `RewardQuantityTextHelper` shows 15
    // minutes of it as "x15".
    return type == UnlimitedLives || type == UnlimitedBonus || type == SpecialItem_x2 || type == UnlimitedBonusChrono ||
           type == UnlimitedBonusLightning;
}

void RewardSettings::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Quantity", Quantity);
    fields("ContainerStyle", ContainerStyle);
    // The elements are rewards themselves, so a chest can hold further chests.
    fields("ContainedRewards", ContainedRewards);
}

} // namespace pitfold
