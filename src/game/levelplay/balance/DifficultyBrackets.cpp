/*
 * Names the JSON keys of the difficulty brackets, with a `Describe` for each struct that covers
 * its own members. Keys such as `level_runs` and `endless_levels_bracket` differ from the member
 * names, so members can be renamed without touching the configuration's format.
 */
#include "game/levelplay/balance/DifficultyBrackets.h"

namespace pitfold {

void SkillMetric::Describe(Fields& fields) {
    fields("increase_threshold", IncreaseThreshold);
    fields("decrease_threshold", DecreaseThreshold);
}

void DifficultyMetrics::Describe(Fields& fields) {
    fields("time_spent", TimeSpent);
    fields("level_runs", ExtraLevelAttemptsAndRevives);
    fields("aps", Aps);
}

void DifficultyBracket::Describe(Fields& fields) {
    fields("min_level", MinLevel);
    fields("max_level", MaxLevel);
    fields("skill_metrics", SkillMetrics);
}

void DifficultyBrackets::Describe(Fields& fields) {
    fields("core_levels_difficulty_brackets", CoreLevelsDifficultyBrackets);
    fields("endless_levels_bracket", FallbackLoopingBracket);
}

} // namespace pitfold
