#pragma once

#include "game/meta/strikerush/StrikeRushOutcomes.h"

namespace pitfold {

/// One step of turning a level's result into a change of the event.
class StrikeRushStrategy {
public:
    virtual ~StrikeRushStrategy() = default;
    /// `points` is 1 for a win and 0 for a loss or a quit.
    virtual std::optional<StrikeRushOutcomes> Execute(StrikeRushModel& model, int points, int playerLevel) = 0;

protected:
    /// The points at the multiplier of now, doubled while the double bonus runs.
    static int GainedPoints(const StrikeRushModel& model, int points);
};

class StrikeRushAddPointsStrategy final : public StrikeRushStrategy {
public:
    std::optional<StrikeRushOutcomes> Execute(StrikeRushModel& model, int points, int playerLevel) override;
};

/// Fills the active checkpoint and those after it; what is left past the last stays in the total alone.
class StrikeRushMilestoneUnlockStrategy final : public StrikeRushStrategy {
public:
    std::optional<StrikeRushOutcomes> Execute(StrikeRushModel& model, int points, int playerLevel) override;
};

/// A win climbs one step of the ladder, a loss falls back to the first.
class StrikeRushMultiplierAccumulationStrategy final : public StrikeRushStrategy {
public:
    std::optional<StrikeRushOutcomes> Execute(StrikeRushModel& model, int points, int playerLevel) override;
};

namespace StrikeRushStrategyProvider {

/// The multiplier climbs last, so that a win scores at the multiplier it was played at.
std::vector<std::unique_ptr<StrikeRushStrategy>> GetStrategies();

} // namespace StrikeRushStrategyProvider

/// Runs the strategies over the event for one level's result.
class StrikeRushLogicService {
public:
    explicit StrikeRushLogicService(std::shared_ptr<StrikeRushModel> model);

    /// What changed, in the strategies' order.
    StrikeRushOutcomeList Progress(int points, int playerLevel);
    void Dispose() { _strategies.clear(); }

private:
    std::shared_ptr<StrikeRushModel> _model;
    std::vector<std::unique_ptr<StrikeRushStrategy>> _strategies;
};

} // namespace pitfold
