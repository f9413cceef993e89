#pragma once

#include "core/data/Fields.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

struct ContainedReward {
    void Describe(Fields& fields);

    /// A reward type's name, as the social events read it ("Coin", "UnlimitedLives", "GC", ...).
    std::string Type;
    int Quantity = 0;
};

/// What one place pays. The race grants the contents; the container's own kind and look are for the designers.
struct RewardContainer {
    void Describe(Fields& fields);

    std::string Type;
    std::string ContainerStyle;
    std::vector<ContainedReward> ContainedRewards;
};

struct RewardedPosition {
    void Describe(Fields& fields);

    /// From 1.
    int Position = 0;
    std::optional<RewardContainer> Reward;
};

/// One stage of the ladder: how many opponents, how many won levels finish the race, and what the first places pay.
struct ClassicRaceStage {
    void Describe(Fields& fields);

    /// Ascending, in a new list.
    std::vector<int> GetRewardedPositionNumbers() const;
    bool IsPositionRewarded(int position) const;
    /// Null when the place pays nothing.
    const RewardedPosition* GetRewardForPosition(int position) const;

    int Number = 0;
    int NbOpponents = 0;
    int LevelsToBeat = 0;
    std::vector<RewardedPosition> RewardedPositions;
};

struct ClassicRaceStagesConfig {
    void Describe(Fields& fields);

    /// Null outside the list.
    const ClassicRaceStage* GetStageByIndex(int stageIndex) const;
    const ClassicRaceStage* GetStageByNumber(int stageNumber) const;

    std::vector<ClassicRaceStage> Stages;
};

/// The opponents' archetypes of each stage, under keys such as "stage_1", in the document's order.
struct ClassicRaceBotsConfig {
    void Describe(Fields& fields);

    /// The first list whose key holds the stage's number as text: "stage_1" answers index 0, and so would a
    /// "stage_11" written before it. Null when none does.
    const std::vector<int>* GetStageBots(int stage) const;

    OrderedMap<std::string, std::vector<int>> BotsPerStage;
};

/// Everything the race reads from the remote configuration, read again at each set-up of the manager.
struct ClassicRaceConfigParameters {
    static ClassicRaceStage GetFallbackStage();
    static std::vector<int> GetFallbackBotsConfig() { return {}; }

    /// Clamped to the last stage; the fallback stage without a usable list or for a negative index.
    ClassicRaceStage GetCurrentStageConfig(int stageIndex) const;
    std::vector<int> GetRewardedPositions(int stageIndex) const;
    int GetOpponentsCount(int stageIndex) const;
    int GetLevelsToBeat(int stageIndex) const;
    /// Clamped to the number of listed stages; empty without a usable list, and then the race has no opponents.
    std::vector<int> GetCurrentBotsConfig(int stageIndex) const;

    bool enabled = false;
    std::string playfab_key;
    int level_appearance = 0;
    std::vector<int> week_appearance;
    EventSchedule start_date_and_duration;
    int MaxScoreIncrementationRule = 0;
    int MinRankToWin = 0;
    int MinRankToHaveRewards = 0;
    int difficulty_variation_start = 0;
    std::vector<int> difficulty_variation_rule;
    bool automatic_reward = false;
    int automatic_reward_games_required = 0;
    int no_automatic_rewards = 0;
    bool join_automatically = false;
    bool can_enter_same_event_more_than_once = false;
    std::optional<ClassicRaceStagesConfig> stages_config;
    std::optional<ClassicRaceBotsConfig> bots_config;
};

} // namespace pitfold
