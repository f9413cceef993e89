#include "game/config/Rewards.h"

namespace pitfold {

bool RewardSettings::IsTimedReward(RewardType type) {
    using enum RewardType;
    return type == UnlimitedLives || type == UnlimitedBonus || type == SpecialItem_x2 || type == UnlimitedBonusChrono ||
           type == UnlimitedBonusLightning;
}

void RewardSettings::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Quantity", Quantity);
    fields("ContainerStyle", ContainerStyle);
    fields("ContainedRewards", ContainedRewards);
}

} // namespace pitfold
