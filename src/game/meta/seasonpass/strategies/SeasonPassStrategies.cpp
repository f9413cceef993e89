/*
 * Takes a season pass model through one evaluation as a chain of small steps, each of which checks
 * its own preconditions, may change the model and returns an outcome, or nothing when it does not
 * apply. The steps share no state but the model, so what one writes is what the next reads: points
 * added by one are spent on milestones by another, completed milestones make rewards grantable,
 * and points left in a complete pass go to the bonus bank. Only the points step reads the int
 * argument. The order built at the end is therefore part of the logic.
 */
#include "game/meta/seasonpass/strategies/SeasonPassStrategies.h"

#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"

namespace pitfold {
namespace {

using enum SeasonPassPathType;

Outcome Validated(std::vector<std::shared_ptr<BasePassReward>> rewards) {
    return Outcome{.OutcomeType = PassOutcomeType::RewardStateValidated, .Rewards = std::move(rewards)};
}

// Claimed is tested first so that a reward already paid can't become claimable again. Otherwise
// the milestone alone decides: a Locked reward on a completed milestone becomes Granted, and one
// on an open milestone becomes Default.
RewardState DetermineTargetPremiumRewardState(const SeasonPassMilestone& milestone, const BasePassReward& reward) {
    if (reward.IsClaimed()) return RewardState::Claimed;
    return milestone.IsCompleted() ? RewardState::Granted : RewardState::Default;
}

// A path that the model doesn't list, or lists with a null entry, counts as inactive.
bool IsPathActive(const SeasonPassModel& model, SeasonPassPathType path) {
    const auto found = model.Paths().find(path);
    return found != model.Paths().end() && found->second && found->second->IsActive;
}

} // namespace

// The counterpart of PremiumPathActivationStrategy: the two test IsPremiumActive in opposite ways,
// so for a given state of the pass only one of them gets past its first line.
std::optional<Outcome> PremiumPathValidationStrategy::Execute(SeasonPassModel& model, int) {
    if (model.IsPremiumActive()) return std::nullopt;
    std::vector<std::shared_ptr<BasePassReward>> corrected;
    for (const auto& milestone : model.Milestones()) {
        const auto reward = milestone->GetRewardForPath(Premium);
        // Skipping rewards that are already locked keeps the list to real changes, so a run that
        // finds nothing to lock reports no outcome.
        if (!reward || reward->IsLocked()) continue;
        SeasonPassLogger::Log(fmt::format("Correcting premium reward state for milestone {}: {} → Locked",
                                          milestone->Number, EnumName(reward->CurrentState)));
        reward->SetState(RewardState::Locked);
        corrected.push_back(reward);
    }
    if (corrected.empty()) return std::nullopt;
    SeasonPassLogger::Log(fmt::format("Premium path validation corrected {} reward states", corrected.size()));
    return Validated(std::move(corrected));
}

// Works on milestones numbered at or above the current one that are not completed. With milestone
// 4 current and not completed, 0 to 3 are left alone and the free rewards of 4 and later are set
// to Default.
std::optional<Outcome> FreePathValidationStrategy::Execute(SeasonPassModel& model, int) {
    if (model.IsPassComplete || !model.CurrentMilestone()) return std::nullopt;
    const uint32_t current = model.CurrentMilestone()->Number;
    std::vector<std::shared_ptr<BasePassReward>> corrected;
    for (const auto& milestone : model.Milestones()) {
        // A completed milestone has earned its free reward. A ladder shortened remotely can put the current milestone
        // back before it, and resetting it there would pay the same reward again at every run.
        if (milestone->Number < current || milestone->IsCompleted()) continue;
        const auto reward = milestone->GetRewardForPath(Free);
        if (!reward) continue;
        SeasonPassLogger::Log(fmt::format("Correcting Free reward state for milestone {}: {} → Default",
                                          milestone->Number, EnumName(reward->CurrentState)));
        reward->SetState(RewardState::Default);
        corrected.push_back(reward);
    }
    if (corrected.empty()) return std::nullopt;
    SeasonPassLogger::Log(fmt::format("Free path validation corrected {} reward states", corrected.size()));
    return Validated(std::move(corrected));
}

// Rewards locked while the path was off are opened here, those of milestones completed in the
// meantime included: these go straight to Granted, without passing through
// DefaultRewardGrantingStrategy, which takes only rewards in the default state.
std::optional<Outcome> PremiumPathActivationStrategy::Execute(SeasonPassModel& model, int) {
    if (!model.IsPremiumActive()) return std::nullopt;
    std::vector<std::shared_ptr<BasePassReward>> changed;
    for (const auto& milestone : model.Milestones()) {
        const auto reward = milestone->GetRewardForPath(Premium);
        if (!reward) continue;
        const RewardState target = DetermineTargetPremiumRewardState(*milestone, *reward);
        // Without this test each run with premium on would report an activation, even when no
        // reward had moved.
        if (target == reward->CurrentState) continue;
        SeasonPassLogger::Log(fmt::format("Adjusting premium reward for milestone {}: {} → {}", milestone->Number,
                                          EnumName(reward->CurrentState), EnumName(target)));
        reward->SetState(target);
        changed.push_back(reward);
    }
    if (changed.empty()) return std::nullopt;
    SeasonPassLogger::Log(fmt::format("Premium path activation processed {} reward states", changed.size()));
    return Outcome{.OutcomeType = PassOutcomeType::PremiumPathActivated, .Rewards = std::move(changed)};
}

std::optional<Outcome> FirstMilestonePremiumRewardStrategy::Execute(SeasonPassModel& model, int) {
    // The empty check has to come before front(), which is undefined on an empty list.
    if (!model.IsPremiumActive() || model.Milestones().empty()) return std::nullopt;
    try {
        const auto first = model.Milestones().front();
        const auto reward = first->GetRewardForPath(Premium);
        // Only a ladder that begins with milestone 0 has this reward; a first milestone with
        // another number is left for the player to claim. The claimed test keeps later evaluations
        // from claiming it twice.
        if (first->Number != 0 || !reward || reward->IsClaimed()) return std::nullopt;
        model.ClaimPathReward(first, Premium);
        // A claim held for now (the pass waits for the services' copy of its lost file) has paid nothing.
        if (!reward->IsClaimed()) return std::nullopt;
        SeasonPassLogger::Log(
            fmt::format("First milestone premium reward auto-claimed for milestone {}", first->Number));
        return Outcome{.OutcomeType = PassOutcomeType::RewardClaimed, .Rewards = {reward}};
    } catch (const std::exception& error) {
        // A failed claim is logged and ends here as no outcome, so the exception doesn't leave
        // this step.
        SeasonPassLogger::LogError(std::string("Failed to auto-claim first milestone premium reward: ") + error.what());
        return std::nullopt;
    }
}

std::optional<Outcome> DefaultPointsAccumulationStrategy::Execute(SeasonPassModel& model, int points) {
    if (model.IsExpired()) return std::nullopt;
    // The outcome carries the doubled amount, the same that the model received: 30 points with the
    // bonus active are added and reported as 60.
    const int amount = SeasonPassProxy::IsSpecialItemX2BonusActive() ? points * 2 : points;
    model.AddPoints(amount);
    return Outcome{.Points = amount, .OutcomeType = PassOutcomeType::PointsAdded};
}

std::optional<Outcome> DefaultMilestoneCompletionStrategy::Execute(SeasonPassModel& model, int) {
    const auto current = model.CurrentMilestone();
    // The last milestone stays current after its completion, so without the third test it could be
    // completed again before the pass itself is marked complete.
    if (model.IsExpired() || model.IsPassComplete ||
        (current && current->IsCompleted() && model.IsLastMilestone(current)))
        return std::nullopt;
    std::vector<std::shared_ptr<SeasonPassMilestone>> completed;
    // One gain can complete several milestones, and the remainder carries over. With 250 points
    // and requirements of 100, 120 and 80, the first leaves 150, the second leaves 30, and the
    // third becomes current with those 30.
    while (model.CurrentMilestone() && model.Points() >= model.CurrentMilestone()->PointsRequired) {
        const auto milestone = model.CurrentMilestone();
        model.SetPoints(model.Points() - milestone->PointsRequired);
        model.CompleteMilestone(milestone);
        completed.push_back(milestone);
        const auto next = model.GetNextMilestone(milestone);
        // On the last milestone the loop stops without moving the current one.
        // DefaultPassCompletionStrategy relies on finding it still current and completed, and the
        // points left over stay in the model.
        if (!next) break;
        model.ActivateMilestone(next);
        model.SetCurrentMilestone(next);
    }
    // This is returned even when no milestone was reached; the list is then empty rather than
    // absent.
    return Outcome{.OutcomeType = PassOutcomeType::MilestonesCompleted,
                   .CurrentMilestone = model.CurrentMilestone(),
                   .Milestones = std::move(completed)};
}

// Picks the free and premium rewards of completed milestones that are still in the default state
// and whose path is active. They are collected before the first grant, so granting one can't
// affect which others are chosen.
std::optional<Outcome> DefaultRewardGrantingStrategy::Execute(SeasonPassModel& model, int) {
    std::vector<std::shared_ptr<BasePassReward>> granted;
    for (const auto& milestone : model.GetCompletedMilestones())
        for (const SeasonPassPathType path : {Free, Premium})
            if (const auto reward = milestone->GetRewardForPath(path);
                reward && reward->IsDefault() && IsPathActive(model, path))
                granted.push_back(reward);
    if (granted.empty()) return std::nullopt;
    for (const auto& reward : granted)
        (void)model.GrantReward(reward);
    return Outcome{.OutcomeType = PassOutcomeType::RewardGranted, .Rewards = std::move(granted)};
}

std::optional<Outcome> DefaultPassCompletionStrategy::Execute(SeasonPassModel& model, int) {
    const auto current = model.CurrentMilestone();
    if (model.IsExpired() || !current || model.Milestones().empty() || model.IsPassComplete ||
        !model.IsLastMilestone(current) || !current->IsCompleted())
        return std::nullopt;
    model.CompletePass();
    return Outcome{.OutcomeType = PassOutcomeType::PassCompleted};
}

// Needs a complete pass, so it can't take points that still count toward a milestone. With 70
// points and 30 per fill it makes two fills and leaves 10 points for a later run.
std::optional<Outcome> DefaultFillBonusBankStrategy::Execute(SeasonPassModel& model, int) {
    BonusBank& bank = model.Bank;
    // A fill of no points could never end; such a bank takes nothing.
    if (model.IsExpired() || !model.IsPassComplete || bank.IsFull() || bank.PointsRequiredForFill <= 0 ||
        model.Points() < bank.PointsRequiredForFill)
        return std::nullopt;
    // Kept so that the outcome can report the change of the bank's value over all fills together.
    const int before = bank.Value;
    int fills = 0;
    while (model.Points() >= bank.PointsRequiredForFill) {
        model.SetPoints(model.Points() - bank.PointsRequiredForFill);
        bank.Value = bank.Value < bank.Capacity ? bank.Value + bank.RewardPerFill.Quantity() : bank.Capacity;
        ++fills;
    }
    return Outcome{.OutcomeType = PassOutcomeType::BonusBankFilled,
                   .BonusBankFillDelta = bank.Value - before,
                   .BonusBankFillCount = fills};
}

namespace StrategyProvider {

// Order matters: reward states are put right first, points are added before milestones spend them,
// rewards are granted after the completions that earn them, and the bank comes last because it
// needs a complete pass. Each call builds new objects owned by the caller.
std::vector<std::unique_ptr<SeasonPassStrategy>> GetStrategies() {
    std::vector<std::unique_ptr<SeasonPassStrategy>> strategies;
    strategies.push_back(std::make_unique<PremiumPathValidationStrategy>());
    strategies.push_back(std::make_unique<FreePathValidationStrategy>());
    strategies.push_back(std::make_unique<PremiumPathActivationStrategy>());
    strategies.push_back(std::make_unique<FirstMilestonePremiumRewardStrategy>());
    strategies.push_back(std::make_unique<DefaultPointsAccumulationStrategy>());
    strategies.push_back(std::make_unique<DefaultMilestoneCompletionStrategy>());
    strategies.push_back(std::make_unique<DefaultRewardGrantingStrategy>());
    strategies.push_back(std::make_unique<DefaultPassCompletionStrategy>());
    strategies.push_back(std::make_unique<DefaultFillBonusBankStrategy>());
    return strategies;
}

} // namespace StrategyProvider
} // namespace pitfold
