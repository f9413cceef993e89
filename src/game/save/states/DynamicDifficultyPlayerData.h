#pragma once

namespace pitfold {

class Fields;

/// The player's difficulty tier, and what they did in the current bracket of levels. Saved with the player.
struct DynamicDifficultyPlayerData {
    /// First level of the bracket that the counters belong to; 0 is none.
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

    /// 0 when no level was completed.
    double AttemptsPerSuccess() const;
    void Describe(Fields& fields);
};

} // namespace pitfold
