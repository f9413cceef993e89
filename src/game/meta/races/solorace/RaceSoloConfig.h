#pragma once

#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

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

    /// True when some bracket, variation or ladder is empty, or a ladder does not climb from 1 point up, so that an
    /// entry could not be played on it.
    bool IsUnplayable() const;
};

/// The remote values of the climb, read again at every initialisation of its manager.
struct RaceSoloConfigParameters {
    bool enabled = false;
    int level_appearance = 0;
    /// Indexed by the ISO week itself.
    std::vector<int> week_appearance;
    EventSchedule start_date_and_duration;
    bool automatic_reward = false;
    int automatic_reward_games_required = 0;
    /// Levels after the end past which unclaimed rewards are lost; negative never.
    int no_automatic_rewards = 0;
    /// None when the remote text held nothing.
    std::optional<LevelBracketsUserWiseConfiguration> difficulty_variation_and_rewards;
    bool join_automatically = false;
    bool can_enter_same_event_more_than_once = false;
    bool automatic_popup_opening_on_win = false;
};

} // namespace pitfold
