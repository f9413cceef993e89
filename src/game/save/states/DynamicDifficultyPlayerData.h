#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The player's difficulty tier, and the counts that decide the next one.
struct DynamicDifficultyPlayerData {
    /// The first level of the bracket; 0 for none.
    int EvaluationStartedAtLevel = 0;
    int DifficultyTier = 0;
    int AttemptsInCurrentBracket = 0;
    int CompletedLevelsInCurrentBracket = 0;
    int TotalTimeSpentInCurrentBracket = 0;
    int RevivesInCurrentBracket = 0;
    int DifficultyTierChanges = 0;
    int CoinsAtStartOfBracket = 0;
    int CoinsSpent = 0;
    int BoostersUsed = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
