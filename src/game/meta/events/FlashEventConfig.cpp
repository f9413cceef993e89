/*
 * Ties the configuration's keys to the fields of its records, and prints those records as text for
 * debugging. Each Describe names the keys of one record. The dumps walk down the tree: the
 * document prints its brackets and a bracket its stages, and each parent hands its children a
 * deeper prefix, which they put before their own lines.
 */
#include "game/meta/events/FlashEventConfig.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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
    // The key is "state" while the field is duel_state; the dump below prints the field's name, so
    // its output does not match the configuration's key here.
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

std::string FlashEventStage::ContentsToString(std::string_view linePrefix) const {
    std::vector<std::string> rewards;
    for (const ServerRewardSettings& reward : Rewards)
        rewards.push_back(fmt::format("{} x{}", reward.Type, reward.Quantity));
    return fmt::format("{}Stage(BotDifficulty: {}, Rewards: {}", linePrefix, BotDifficulty,
                       rewards.empty() ? "null" : fmt::format("{}", fmt::join(rewards, ", ")));
}

namespace {

/// `text` followed by each record's own dump on a line of its own, four blanks further in than `linePrefix`, or by
/// " null" when there is none.
template <class Record>
std::string WithNested(std::string text, const std::vector<Record>& records, std::string_view linePrefix) {
    if (records.empty()) return text + " null";
    const std::string inner = fmt::format("{}    ", linePrefix);
    // A record puts `inner` before its own lines, so only the line break is added here, and the
    // text ends without one.
    for (const Record& record : records)
        text += "\n" + record.ContentsToString(inner);
    return text;
}

} // namespace

std::string FlashEventLevelBracket::ContentsToString(std::string_view linePrefix) const {
    return WithNested(fmt::format("{0}LevelMin: {1}\n{0}LevelMax: {2}\n{0}Stages:", linePrefix, LevelMin, LevelMax),
                      Stages, linePrefix);
}

// With an empty prefix the heading starts at column 0, a bracket's lines are four blanks in and
// its stages eight, because WithNested adds four at each depth.
std::string FlashEventConfigDifficultyAndRewards::ContentsToString(std::string_view linePrefix) const {
    return WithNested(fmt::format("{}LevelBracketConfigs:", linePrefix), LevelBracketConfigs, linePrefix);
}

std::string BotSelectionCriteriaDataEntry::ContentsToString(std::string_view linePrefix) const {
    return fmt::format("{0}bot_ids: {1}\n{0}level: {2}\n{0}duel_state: {3}\n{0}skill: {4}", linePrefix,
                       bot_ids.empty() ? "null" : fmt::format("{}", fmt::join(bot_ids, ", ")), level, duel_state,
                       skill);
}

} // namespace pitfold
