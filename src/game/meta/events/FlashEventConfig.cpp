#include "game/meta/events/FlashEventConfig.h"
#include "game/config/Rewards.h"

namespace pitfold {

FlashEventStage::FlashEventStage() = default;
FlashEventStage::FlashEventStage(int botDifficulty, std::vector<RewardSettings> rewards)
    : BotDifficulty(botDifficulty), Rewards(std::move(rewards)) {}
FlashEventStage::FlashEventStage(const FlashEventStage& other) = default;
FlashEventStage::FlashEventStage(FlashEventStage&& other) noexcept = default;
FlashEventStage& FlashEventStage::operator=(const FlashEventStage& other) = default;
FlashEventStage& FlashEventStage::operator=(FlashEventStage&& other) noexcept = default;
FlashEventStage::~FlashEventStage() = default;

void FlashEventStage::Describe(Fields& fields) {
    fields("BotDifficulty", BotDifficulty);
    fields("Rewards", Rewards, Mark::ByName);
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
