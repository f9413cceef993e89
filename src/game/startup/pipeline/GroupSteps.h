#pragma once

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

/// A named list of steps. A step's own failure does not fail the group; a restart request does, and so does a failure
/// to make a step.
class GroupStep : public IInitStep {
public:
    GroupStep(std::string name, InitSteps steps) : _steps(std::move(steps)), _name(std::move(name)) {}

    std::string Name() const override { return _name; }

protected:
    InitSteps _steps;

private:
    std::string _name;
};

/// Makes each step only when the one before it has ended.
class SequentialGroupStep final : public GroupStep {
public:
    using GroupStep::GroupStep;

    Task<> ExecuteAsync() override;
};

/// Starts every step, and then waits for them all.
class ParallelGroupStep final : public GroupStep {
public:
    using GroupStep::GroupStep;

    Task<> ExecuteAsync() override;
};

} // namespace pitfold
