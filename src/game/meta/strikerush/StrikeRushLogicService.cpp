/*
 * Turns one level's result into changes of the strike rush model and a list of what changed.
 * Progress hands the same raw points to each strategy in turn: the total grows, then the
 * checkpoints fill, then the multiplier and win streak move. The strategies share nothing but the
 * model, which they change in place, so their order decides what each one sees. A step with
 * nothing to report returns no outcome, though it may still have written to the model.
 */
#include "game/meta/strikerush/StrikeRushLogicService.h"

#include <ranges>

#include "game/meta/strikerush/StrikeRushProxy.h"

namespace pitfold {

using enum StrikeRushSoloMilestoneState;

// A win at x5 gives 1 * 5 = 5, or 10 with the bonus. A loss gives 0, and so does a win on an empty
// ladder, whose multiplier is 0.
int StrikeRushStrategy::GainedPoints(const StrikeRushModel& model, int points) {
    const int gained = points * model.GetMultiplier();
    return StrikeRushProxy::IsSpecialItemX2BonusActive() ? gained * 2 : gained;
}

std::optional<StrikeRushOutcomes> StrikeRushAddPointsStrategy::Execute(StrikeRushModel& model, int points, int) {
    const int gained = GainedPoints(model, points);
    // Stored before the early return, so a loss overwrites the last gain with 0.
    model.CacheCalculationParameters(gained, model.GetMultiplier());
    if (gained < 1) return std::nullopt;
    model.AddPoints(gained);
    return StrikeRushOutcomes{.Points = gained, .OutcomeType = StrikeRushOutcomeType::PointsAdded};
}

std::optional<StrikeRushOutcomes> StrikeRushMilestoneUnlockStrategy::Execute(StrikeRushModel& model, int points, int) {
    // Worked out again from the raw points. The multiplier has not moved yet, so this step sees
    // the same one as the total did.
    const int gained = GainedPoints(model, points);
    if (gained <= 0) return std::nullopt;

    // Keyed by id, so a checkpoint recorded twice appears once, and the outcome lists them in
    // order of id.
    std::map<int, std::shared_ptr<StrikeRushSoloMilestone>> affected;
    const auto record = [&](const std::shared_ptr<StrikeRushSoloMilestone>& milestone) {
        if (milestone) affected[milestone->Id] = milestone;
    };
    // Before the first gain all checkpoints are inactive and the current one is the first; it has
    // to be opened here or the loop would find none to fill.
    if (const auto current = model.GetCurrentSoloMilestone(); current && current->IsInactive()) {
        current->ChangeState(Active);
        record(current);
    }

    int remaining = gained;
    for (size_t i = 0; i < model.SoloMilestones.size(); ++i) {
        const std::shared_ptr<StrikeRushSoloMilestone> milestone = model.SoloMilestones[i];
        if (milestone->IsDone()) continue;
        if (milestone->IsActive()) {
            // Take a gain of 10, an active checkpoint at 3 of 5 and a next one of 20. The first
            // takes min(10, 2) = 2 and completes, which activates the next; the loop goes on and
            // puts the remaining 8 there.
            const int add = std::min(remaining, milestone->PointsRequired() - milestone->CurrentProgress);
            milestone->CurrentProgress += add;
            remaining -= add;
            if (milestone->CurrentProgress >= milestone->PointsRequired()) {
                const auto [completed, activated] = model.CompleteMilestoneAndActivateNext(milestone);
                record(completed);
                record(activated);
                record(milestone);
                if (remaining <= 0) break;
                continue;
            }
        }
        // While nothing has been spent, a checkpoint passed over is unchanged and stays out of the
        // outcome.
        if (remaining == gained) continue;
        record(milestone);
        if (remaining <= 0) break;
    }
    if (affected.empty()) return std::nullopt;

    StrikeRushOutcomes outcome{.OutcomeType = StrikeRushOutcomeType::MilestonesUnlocked};
    for (const auto& milestone : affected | std::views::values)
        outcome.AffectedSoloMilestones.push_back(milestone);
    return outcome;
}

std::optional<StrikeRushOutcomes> StrikeRushMultiplierAccumulationStrategy::Execute(StrikeRushModel& model, int points,
                                                                                    int) {
    const int before = model.MultiplierIndex;
    // Tests the raw points, not the gained ones, so a win counts as a win even where the
    // multiplier makes it worth 0.
    if (points < 1) {
        model.ResetMultiplier();
        model.ResetWinStreak();
    } else {
        model.IncreaseMultiplier();
        model.IncreaseWinStreak();
    }
    // A win on the top step or a loss on the first leaves the index alone: no outcome, though the
    // win streak has been updated.
    if (model.MultiplierIndex == before) return std::nullopt;
    return StrikeRushOutcomes{.OutcomeType = StrikeRushOutcomeType::MultiplierChanged,
                              .Multiplier = model.MultiplierIndex};
}

std::vector<std::unique_ptr<StrikeRushStrategy>> StrikeRushStrategyProvider::GetStrategies() {
    std::vector<std::unique_ptr<StrikeRushStrategy>> strategies;
    strategies.push_back(std::make_unique<StrikeRushAddPointsStrategy>());
    strategies.push_back(std::make_unique<StrikeRushMilestoneUnlockStrategy>());
    strategies.push_back(std::make_unique<StrikeRushMultiplierAccumulationStrategy>());
    return strategies;
}

StrikeRushLogicService::StrikeRushLogicService(std::shared_ptr<StrikeRushModel> model)
    : _model(std::move(model)), _strategies(StrikeRushStrategyProvider::GetStrategies()) {}

// The model must not be null. After Dispose there are no strategies left, so this changes nothing
// and returns an empty list.
StrikeRushOutcomeList StrikeRushLogicService::Progress(int points, int playerLevel) {
    StrikeRushOutcomeList outcomes;
    for (const auto& strategy : _strategies)
        if (std::optional<StrikeRushOutcomes> outcome = strategy->Execute(*_model, points, playerLevel))
            outcomes.push_back(std::move(*outcome));
    return outcomes;
}

} // namespace pitfold
