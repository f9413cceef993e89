#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// How far the player is in one level pack.
struct PackBasedProgressionData {
    std::string PackId;
    /// The player's level index inside the pack.
    int CurrentLevel = 0;
    /// How many times the pack was played through.
    int Completed = 0;

    bool CompletedAtLeastOnce() const { return Completed > 0; }
    bool operator==(const PackBasedProgressionData&) const = default;
    void Describe(Fields& fields);
};

} // namespace pitfold
