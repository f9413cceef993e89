/*
 * Ties the fields of the ease mechanic's configuration to their JSON keys, nested from
 * player-level brackets through APS entries down to the factor lists; a changed string here no
 * longer matches configurations written with the old key.
 */
#include "game/levelplay/balance/EaseMechConfig.h"

namespace pitfold {

void EaseMechConfigData::Describe(Fields& fields) {
    fields("GrowthFactorFails", GrowthFactorFails);
    fields("GrowthFactorLevel", GrowthFactorLevel);
    fields("BombMultiplier", BombMultiplier);
}

void EaseMechAPSMapping::Describe(Fields& fields) {
    fields("APS", APS);
    fields("ConfigData", ConfigData);
}

void EaseMechLevelMapping::Describe(Fields& fields) {
    fields("MaximumLevel", MaximumLevel);
    fields("ApsBrackets", ApsBrackets);
}

void EaseMechConfig::Describe(Fields& fields) {
    fields("FailCompletionPercent", FailCompletionPercent);
    fields("FailItemPercentage", FailItemPercentage);
    fields("LevelBrackets", LevelBrackets);
}

} // namespace pitfold
