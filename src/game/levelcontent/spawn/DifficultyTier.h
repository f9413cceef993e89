#pragma once

#include <string_view>

namespace pitfold {

class Fields;

/// What one step of dynamic difficulty does to a level. A new one is the neutral tier.
struct DifficultyTier {
    int Id = 0;
    /// Seconds added to the level.
    int TimerAdjustment = 0;
    int AmountOfBombs = 0;
    int MinBombProximity = 0;
    int MaxBombProximity = 0;
    bool DisableMalusItems = false;

    void Describe(Fields& fields);
    bool operator==(const DifficultyTier&) const = default;
};

/// What a timed event adds on top of the tier.
struct DifficultyTierModifier {
    int TimerAdjustmentDelta = 0;
    bool DisableMalusItems = false;

    /// A malformed text is logged, and gives a modifier that changes nothing.
    static DifficultyTierModifier FromJson(std::string_view json);
    void Describe(Fields& fields);
};

} // namespace pitfold
