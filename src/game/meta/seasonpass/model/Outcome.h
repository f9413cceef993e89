#pragma once

#include "game/meta/seasonpass/model/SeasonPassModel.h"

namespace pitfold {

/// What one strategy did in one evaluation. The screen's view model keeps the ones not yet shown.
struct Outcome {
    void Describe(Fields& fields);
    /// Points the saved copies of milestones at the model's own objects, by number.
    void Relink(const SeasonPassModel& model);

    int Points = 0;
    /// Written as "PassOutcomeType".
    PassOutcomeType OutcomeType = PassOutcomeType::PointsAdded;
    std::shared_ptr<SeasonPassMilestone> CurrentMilestone;
    /// Only the milestone completion sets it.
    std::optional<std::vector<std::shared_ptr<SeasonPassMilestone>>> Milestones;
    std::vector<std::shared_ptr<BasePassReward>> Rewards;
    int BonusBankFillDelta = 0;
    int BonusBankFillCount = 0;
};

} // namespace pitfold
