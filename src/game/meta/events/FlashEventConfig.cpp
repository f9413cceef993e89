#include "game/meta/events/FlashEventConfig.h"

namespace pitfold {

void FlashEventStage::Describe(Fields& fields) {
    fields("BotDifficulty", BotDifficulty);
    fields("Rewards", Rewards);
}

void FlashEventLevelBracket::Describe(Fields& fields) {
    fields("LevelMin", LevelMin);
    fields("LevelMax", LevelMax);
    fields("Stages", Stages);
}

void FlashEventConfigDifficultyAndRewards::Describe(Fields& fields) {
    fields("LevelBracketConfigs", LevelBracketConfigs);
}

void BotSelectionCriteriaDataEntry::Describe(Fields& fields) {
    fields("bot_ids", bot_ids);
    fields("level", level);
    fields("state", duel_state);
    fields("skill", skill);
}

void FlashEventConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("LevelAppearance", LevelAppearance);
    fields("WeekAppearance", WeekAppearance);
    fields("StartDateAndDuration", StartDateAndDuration);
    fields("BattleDuration", BattleDuration);
    fields("PricingCoins", PricingCoins);
    fields("CollectablesPerTry", CollectablesPerTry);
    fields("BattleStagesDifficultyAndRewards", BattleStagesDifficultyAndRewards);
    fields("BotSelectionConfig", BotSelectionConfig);
}

} // namespace pitfold
