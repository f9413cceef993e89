#pragma once

#include "game/meta/seasonpass/model/Outcome.h"

namespace pitfold {

/// One step of an evaluation of a pass: it may change the model, and reports what it did.
template <class T>
class IStrategy {
public:
    virtual ~IStrategy() = default;
    virtual std::optional<Outcome> Execute(T& model, int points) = 0;
};

using SeasonPassStrategy = IStrategy<SeasonPassModel>;

/// Locks every premium reward while the premium path is off.
class PremiumPathValidationStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

/// Makes the free rewards from the current milestone on earnable again, in a pass that is not complete.
class FreePathValidationStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

/// Brings each premium reward where the premium path puts it: claimable on completed milestones, earnable after.
class PremiumPathActivationStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

/// Claims the empty premium reward of milestone 0 once the premium path is on.
class FirstMilestonePremiumRewardStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

class DefaultPointsAccumulationStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

class DefaultMilestoneCompletionStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

class DefaultRewardGrantingStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

class DefaultPassCompletionStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

/// After the last milestone, turns points into coins in the bank, a fill at a time.
class DefaultFillBonusBankStrategy final : public SeasonPassStrategy {
public:
    std::optional<Outcome> Execute(SeasonPassModel& model, int points) override;
};

namespace StrategyProvider {

/// A new chain, in the order in which each evaluation runs it.
std::vector<std::unique_ptr<SeasonPassStrategy>> GetStrategies();

} // namespace StrategyProvider
} // namespace pitfold
