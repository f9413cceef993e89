#pragma once

#include "core/data/Fields.h"

namespace pitfold {

class BattleRoyaleModel;

/// How the simulated field of a run is drawn: its size, how likely each number of winners is, and how far each stage's
/// count may stray from the curve.
struct BattleRoyaleBotsConfig {
    /// The fallback for a remote value that cannot be read or used.
    static BattleRoyaleBotsConfig Default();
    /// Never fails: a text that does not parse, or lacks what `model`'s stages need, gives `Default()`.
    static BattleRoyaleBotsConfig FromJson(std::string_view json, const BattleRoyaleModel& model);

    void Describe(Fields& fields);

    int BotsCount = 0;
    /// Entry i weighs the outcome of i + 1 winners.
    std::vector<float> WinnerProbability;
    /// Entry s - 1 is the width of stage s's random factor.
    std::vector<float> RandDeviationFromCenter;
};

} // namespace pitfold
