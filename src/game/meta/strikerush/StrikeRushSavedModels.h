#pragma once

#include "game/meta/strikerush/StrikeRushOutcomes.h"

namespace pitfold {

/// What the main screen showed last, and what it has still to play.
class StrikeRushViewModelSavedModel {
public:
    StrikeRushViewModelSavedModel() = default;
    /// Around the model's current checkpoint, or its first when there is none.
    explicit StrikeRushViewModelSavedModel(const StrikeRushModel& model);

    void SetLastViewedMilestone(const std::shared_ptr<StrikeRushSoloMilestone>& milestone);
    void Describe(Fields& fields);

    /// A copy, taken when the screen last saved.
    std::shared_ptr<StrikeRushSoloMilestone> LastViewedMilestone;
    int LastViewedSoloProgressionPoints = 0;
    int LastViewedMultiplier = 0;
    int LastKnownLeaderboardPlayerRank = -1;
    bool LastViewedEventFinished = false;
    StrikeRushOutcomeList PendingOutcomes;
};

/// What the home badge showed last, and what it has still to play.
class StrikeRushBadgeViewModelSavedModel {
public:
    void Describe(Fields& fields);

    /// An index into the ladder.
    int LastViewedMultiplier = 0;
    /// From 0; -1 for none.
    int LastViewedRank = 50;
    bool LastViewedHasVisibleLeaderboardRewards = false;
    int LastViewedUnclaimedRewardsCount = 0;
    bool LastViewedHasUnclaimedLeaderboardRewards = false;
    bool LastDotState = false;
    StrikeRushOutcomeList PendingOutcomes;
};

} // namespace pitfold
