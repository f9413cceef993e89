/*
 * Works out how hard the current bracket is proving from its counters, and lists all of the fields
 * for the save. The ratio is computed on each call and not saved.
 */
#include "game/save/states/DynamicDifficultyPlayerData.h"

namespace pitfold {

double DynamicDifficultyPlayerData::AttemptsPerSuccess() const {
    if (CompletedLevelsInCurrentBracket == 0) return 0;
    // The cast keeps the fraction: 7 attempts over 2 completed levels give 3.5, where whole
    // numbers would give 3.
    return double(AttemptsInCurrentBracket) / CompletedLevelsInCurrentBracket;
}

void DynamicDifficultyPlayerData::Describe(Fields& fields) {
    fields("EvaluationStartedAtLevel", EvaluationStartedAtLevel);
    fields("DifficultyTier", DifficultyTier);
    fields("AttemptsInCurrentBracket", AttemptsInCurrentBracket);
    fields("CompletedLevelsInCurrentBracket", CompletedLevelsInCurrentBracket);
    fields("TotalTimeSpentInCurrentBracket", TotalTimeSpentInCurrentBracket);
    fields("RevivesInCurrentBracket", RevivesInCurrentBracket);
    fields("DifficultyTierChanges", DifficultyTierChanges);
    fields("CoinsAtStartOfBracket", CoinsAtStartOfBracket);
    fields("CoinsSpent", CoinsSpent);
    fields("BoostersUsed", BoostersUsed);
}

} // namespace pitfold
