#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// How one archetype of opponent scores.
struct BotConfig {
    int startPointsMin = 0;
    int startPointsMax = 0;
    /// The chance of copying a gain of the player's, and the share that is then copied.
    float copyPlayerWinRate = 0.8f;
    float copyPlayerPointMinRate = 0.5f;
    float copyPlayerPointMaxRate = 1;
    /// Points an hour.
    float offlinePointMin = 1.8f;
    float offlinePointMax = 2.2f;

    void Describe(Fields& fields);
};

struct SocialEventBotsConfig {
    /// While the player is within this share of the top, the opponents between the last two shares ease off at the end.
    int slowDownTopPercent = 10;
    int slowDownBottomPercent = 30;
    int maintainPerfForFirstPercent = 2;
    int reduceChanceForNextPercent = 5;
    int reduceChanceForAboveBotPercent = 10;
    /// For each distribution key, the percentage of opponents of each archetype.
    std::map<int, std::map<int, int>> botDistributions;
    std::map<int, BotConfig> botArchetypes;

    void Describe(Fields& fields);
};

struct SocialEventConfig {
    int nbOpponents = 0;
    std::optional<SocialEventBotsConfig> botRules;

    void Describe(Fields& fields);
};

/// The session-based opponents. The lists go by bot level, from 1; only `AdjustKeyCoef` goes by hour.
struct BotConfigV3 {
    int StartingTimeVariancePc = 50;
    std::vector<int> ScoresPerLevelBase;
    std::vector<int> MaxScorePerLevel;
    std::vector<float> AdjustKeyCoef;
    std::vector<int> FirstSession;
    std::vector<float> AveragePointsPerMinutes;
    std::vector<int> AverageNbOfSession;
    int PointVariance = 5;

    void Describe(Fields& fields);
};

/// The bot levels at four places of the table.
struct TiersConfigBot {
    int Top1 = 0;
    int Top2 = 0;
    int Top3 = 0;
    int Top10 = 0;

    void Describe(Fields& fields);
};

/// The tiers for a bracket of player levels. A negative `LevelMax` is no limit.
struct TiersConfigLevel {
    int LevelMin = 0;
    int LevelMax = 0;
    std::vector<TiersConfigBot> DifficultyTiers;

    void Describe(Fields& fields);
};

struct BotDifficultyConfigs {
    int RankToTiersUp = 10;
    int RanktoToTiersDown = 11;
    std::vector<TiersConfigLevel> DifficultyConfigs;

    void Describe(Fields& fields);
};

} // namespace pitfold
