/*
 * Lists the members of each struct of opponents' rules next to the text keys that name them in the
 * data. A struct that holds others, as an event's rules hold `botRules`, names just its own level,
 * and the nested type has its own list. `GetConfigForEvent` in the manager relies on this when it
 * turns JSON text into a `SocialEventConfig`.
 */
#include "game/backend/hosted/social/SocialEventConfig.h"

namespace pitfold {

void BotConfig::Describe(Fields& fields) {
    fields("startPointsMin", startPointsMin);
    fields("startPointsMax", startPointsMax);
    fields("copyPlayerWinRate", copyPlayerWinRate);
    fields("copyPlayerPointMinRate", copyPlayerPointMinRate);
    fields("copyPlayerPointMaxRate", copyPlayerPointMaxRate);
    fields("offlinePointMin", offlinePointMin);
    fields("offlinePointMax", offlinePointMax);
}

void SocialEventBotsConfig::Describe(Fields& fields) {
    fields("slowDownTopPercent", slowDownTopPercent);
    fields("slowDownBottomPercent", slowDownBottomPercent);
    fields("maintainPerfForFirstPercent", maintainPerfForFirstPercent);
    fields("reduceChanceForNextPercent", reduceChanceForNextPercent);
    fields("reduceChanceForAboveBotPercent", reduceChanceForAboveBotPercent);
    fields("botDistributions", botDistributions);
    fields("botArchetypes", botArchetypes);
}

void SocialEventConfig::Describe(Fields& fields) {
    fields("nbOpponents", nbOpponents);
    fields("botRules", botRules);
}

void BotConfigV3::Describe(Fields& fields) {
    // The keys here begin with a capital, unlike those of the archetype rules above, so no single
    // naming style can be assumed.
    fields("StartingTimeVariancePc", StartingTimeVariancePc);
    fields("ScoresPerLevelBase", ScoresPerLevelBase);
    fields("MaxScorePerLevel", MaxScorePerLevel);
    fields("AdjustKeyCoef", AdjustKeyCoef);
    fields("FirstSession", FirstSession);
    fields("AveragePointsPerMinutes", AveragePointsPerMinutes);
    fields("AverageNbOfSession", AverageNbOfSession);
    fields("PointVariance", PointVariance);
}

void TiersConfigBot::Describe(Fields& fields) {
    fields("Top1", Top1);
    fields("Top2", Top2);
    fields("Top3", Top3);
    fields("Top10", Top10);
}

void TiersConfigLevel::Describe(Fields& fields) {
    fields("LevelMin", LevelMin);
    fields("LevelMax", LevelMax);
    fields("DifficultyTiers", DifficultyTiers);
}

void BotDifficultyConfigs::Describe(Fields& fields) {
    fields("RankToTiersUp", RankToTiersUp);
    // The string is the name in the data, so renaming the member alone would leave the format as
    // it is.
    fields("RanktoToTiersDown", RanktoToTiersDown);
    fields("DifficultyConfigs", DifficultyConfigs);
}

} // namespace pitfold
