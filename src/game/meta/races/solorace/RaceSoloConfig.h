#pragma once

#include "game/backend/hosted/PlayfabConfigsModule.h"

namespace pitfold {

/// A score on the climb, and what reaching it pays.
struct Checkpoint {
    int PointsRequired = 0;
    std::vector<ServerRewardSettings> Rewards;

    void Describe(Fields& fields);
    bool operator==(const Checkpoint&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;
};

/// One ladder of checkpoints, from the first to the last.
struct DifficultyVariation {
    std::vector<Checkpoint> Checkpoints;

    void Describe(Fields& fields);
    bool operator==(const DifficultyVariation&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;
};

/// The ladders for players between two levels, both included; the easiest first.
struct LevelBracketConfig {
    int LevelMin = 0;
    int LevelMax = 0;
    std::vector<DifficultyVariation> DifficultyVariations;

    void Describe(Fields& fields);
    bool operator==(const LevelBracketConfig&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;
};

/// Every ladder of the climb, and how the result of one entry moves the next along them.
struct LevelBracketsUserWiseConfiguration {
    int MinCheckpointsReachedPercentToIncreaseDifficulty = 0;
    int MinCheckpointsReachedPercentToMaintainDifficulty = 0;
    std::vector<LevelBracketConfig> LevelBracketConfigs;

    void Describe(Fields& fields);
    bool operator==(const LevelBracketsUserWiseConfiguration&) const = default;
    std::string ContentsToString(std::string_view linePrefix) const;

    /// True when some bracket, variation or ladder is empty, so that an entry could not be played on it.
    bool HasEmptyList() const;
};

} // namespace pitfold
