#pragma once

#include "game/meta/strikerush/StrikeRushModel.h"

namespace pitfold {

enum class StrikeRushOutcomeType {
    PointsAdded = 0,
    MilestonesUnlocked = 1,
    MultiplierChanged = 2,
    LeaderboardRankChanged = 3,
    EventFinished = 4
};
ENUM_NAMES(StrikeRushOutcomeType, PointsAdded, MilestonesUnlocked, MultiplierChanged, LeaderboardRankChanged,
           EventFinished)

/// One change of the event, kept until a screen or the badge has shown it.
struct StrikeRushOutcomes {
    int Points = 0;
    StrikeRushOutcomeType OutcomeType = StrikeRushOutcomeType::PointsAdded;
    /// By id. In memory these are the event's own checkpoints; a saved list holds copies, which loading links back.
    StrikeRushSoloMilestones AffectedSoloMilestones;
    /// An index into the ladder.
    int Multiplier = 0;
    /// From 0; -1 off the board.
    int LeaderboardRank = -1;
    bool HasVisibleLeaderboardRewards = false;

    void Describe(Fields& fields);
};

using StrikeRushOutcomeList = std::vector<StrikeRushOutcomes>;

/// Makes the checkpoints of saved outcomes the event's own again, by id; those that the track lacks are kept.
void RelinkMilestones(StrikeRushOutcomeList& outcomes, const StrikeRushModel& model);

/// Merges `batch` into `pending` so that at most one outcome of each kind waits: points add up, checkpoints join (a
/// waiting copy wins), ordered by what they require, and the latest multiplier, rank and (when `keepEnd`) end win.
void MergeOutcomes(StrikeRushOutcomeList& pending, const StrikeRushOutcomeList& batch, bool keepEnd);

/// Every checkpoint of those outcomes once, first met first, ordered by `PointsRequired`.
StrikeRushSoloMilestones MergedMilestones(const StrikeRushOutcomeList& outcomes);

} // namespace pitfold
