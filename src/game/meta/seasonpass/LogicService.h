#pragma once

#include "game/meta/seasonpass/strategies/SeasonPassStrategies.h"

namespace pitfold {

/// Runs the strategies over one season's model each time its progress is evaluated.
class LogicService {
public:
    explicit LogicService(std::shared_ptr<SeasonPassModel> model);

    /// Every strategy in order, with the same points. With `triggerEvent`, the outcomes go to the season pass's
    /// listeners, also when there are none. A strategy's exception ends the run and reaches the caller.
    std::vector<Outcome> Progress(int points, bool triggerEvent);
    /// Activates the premium path and evaluates again, quietly.
    void OnPremiumPassPurchased();
    void ClaimReward(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType);
    /// Later evaluations do nothing.
    void Dispose();

    const std::shared_ptr<SeasonPassModel>& Model() const { return _model; }

private:
    std::shared_ptr<SeasonPassModel> _model;
    std::vector<std::unique_ptr<SeasonPassStrategy>> _strategies;
};

namespace SeasonPassUtils {

/// Marks the season pass for the next upload of the player data.
void SyncWithBackend();

} // namespace SeasonPassUtils
} // namespace pitfold
