#pragma once

#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/util/JsonConverters.h"

namespace pitfold {

/// One duel of a ladder as the configuration gives it: its rewards by the backend's names, which a joined entry reads
/// into rewards of the game (`FlashEventStageData`).
struct FlashEventStage {
    int BotDifficulty = 0;
    std::vector<ServerRewardSettings> Rewards;

    void Describe(Fields& fields);
    bool operator==(const FlashEventStage&) const = default;
    /// The difficulty and the rewards on one line, led by `linePrefix`, for the debug views.
    std::string ContentsToString(std::string_view linePrefix = {}) const;
};

/// The ladder for the players between two levels, both included.
struct FlashEventLevelBracket {
    int LevelMin = 0;
    int LevelMax = 0;
    std::vector<FlashEventStage> Stages;

    void Describe(Fields& fields);
    /// One field a line, each led by `linePrefix`, the stages four blanks further in, for the debug views.
    std::string ContentsToString(std::string_view linePrefix = {}) const;
};

struct FlashEventConfigDifficultyAndRewards {
    std::vector<FlashEventLevelBracket> LevelBracketConfigs;

    void Describe(Fields& fields);
    /// The brackets, each four blanks further in than `linePrefix`, for the debug views.
    std::string ContentsToString(std::string_view linePrefix = {}) const;
};

/// Opponents for a level, for an outcome of the last duel, or for a skill.
struct BotSelectionCriteriaDataEntry {
    /// One archetype for each stage.
    std::vector<int> bot_ids;
    int level = 0;
    std::string duel_state;
    std::string skill;

    void Describe(Fields& fields);
    /// One field a line, each led by `linePrefix`, for the debug views.
    std::string ContentsToString(std::string_view linePrefix = {}) const;
};

/// The flash event's tunables.
struct FlashEventConfig {
    bool Enabled = false;
    int LevelAppearance = 0;
    PackedIntArray WeekAppearance;
    PackedSchedule StartDateAndDuration;
    /// In minutes.
    int BattleDuration = 0;
    int PricingCoins = 0;
    PackedIntArray CollectablesPerTry;
    FlashEventConfigDifficultyAndRewards BattleStagesDifficultyAndRewards;
    std::vector<BotSelectionCriteriaDataEntry> BotSelectionConfig;

    void Describe(Fields& fields);
};

} // namespace pitfold
