/*
 * Binds the hole's growth tables and rates to their serialized names and looks up the experience a
 * level needs.
 */
#include "game/levelplay/hole/HoleConfig.h"

#include "game/levelplay/balance/ClampedAt.h"

namespace pitfold {

REGISTER_TYPE(HoleConfig);

void HoleConfig::Describe(Fields& fields) {
    fields("RequiredXpPerLevel", RequiredXpPerLevel);
    fields("RequiredXpPerLevelCoins", RequiredXpPerLevelCoins);
    fields("BaseSpeed", BaseSpeed);
    fields("SpeedIncreasePerLevel", SpeedIncreasePerLevel);
    fields("BaseSize", BaseSize);
    fields("SizeIncreasePerLevel", SizeIncreasePerLevel);
    fields("EnlargeAdditionalLevel", EnlargeAdditionalLevel);
    fields("BaseCameraDistance", BaseCameraDistance);
    fields("CameraDistanceIncreasePerLevel", CameraDistanceIncreasePerLevel);
}

// Coin levels read a table of their own, whose length may differ from RequiredXpPerLevel, the one
// that ClampLevel measures.
int HoleConfig::GetRequiredXp(int level, bool isCoinLevel) const {
    return ClampedAt(isCoinLevel ? RequiredXpPerLevelCoins : RequiredXpPerLevel, level, CannotLevelUp);
}

} // namespace pitfold
