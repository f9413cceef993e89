#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// One row of a board. The id is a player's, or a team's.
struct LeaderboardData {
    std::string Id;
    int Score = 0;

    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Score", Score);
    }
    bool operator==(const LeaderboardData&) const = default;
};

} // namespace pitfold
