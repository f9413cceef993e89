#pragma once

#include <optional>
#include <vector>

namespace pitfold {

class Fields;

/// At or below the first threshold the player did well; at or above the second, badly.
struct SkillMetric {
    double IncreaseThreshold = 0;
    double DecreaseThreshold = 0;

    void Describe(Fields& fields);
};

struct DifficultyMetrics {
    std::optional<SkillMetric> TimeSpent;
    std::optional<SkillMetric> ExtraLevelAttemptsAndRevives;
    /// Attempts per success.
    std::optional<SkillMetric> Aps;

    void Describe(Fields& fields);
};

/// A run of levels, numbered from 1, at whose end the player's skill is judged.
struct DifficultyBracket {
    int MinLevel = 0;
    int MaxLevel = 0;
    DifficultyMetrics SkillMetrics;

    int64_t LevelsInBracket() const { return int64_t{MaxLevel} - MinLevel + 1; }
    void Describe(Fields& fields);
};

struct DifficultyBrackets {
    std::vector<DifficultyBracket> CoreLevelsDifficultyBrackets;
    /// Serves every level that no core bracket holds, over and over.
    std::optional<DifficultyBracket> FallbackLoopingBracket;

    void Describe(Fields& fields);
};

} // namespace pitfold
