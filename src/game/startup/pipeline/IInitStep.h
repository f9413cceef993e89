#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// One unit of work of the start-up or reload pipeline. Steps run once and are dropped; whoever runs one keeps it
/// alive until its task ends.
class IInitStep {
public:
    virtual ~IInitStep() = default;

    /// What telemetry calls the step: its class name, unless overridden.
    virtual std::string Name() const;
    virtual Task<> ExecuteAsync() = 0;

    /// Runs the step and reports the outcome. A failure is logged and goes no further, unless it asks for a restart.
    Task<> TryExecuteAsync();
};

/// Makes a step when its turn has come, so that it sees what the steps before it did. Null means "nothing to run".
using InitStepFactory = std::function<std::unique_ptr<IInitStep>()>;
using InitSteps = std::vector<InitStepFactory>;

/// As `std::make_unique`, for lists of steps. `MakeStep<Step>` is itself the factory of a step without arguments.
template <class Step, class... Args>
std::unique_ptr<IInitStep> MakeStep(Args&&... arguments) {
    return std::make_unique<Step>(std::forward<Args>(arguments)...);
}

/// Ends the pipeline, after which a new application object boots from the first step.
class InitPipelineRestartRequestException : public std::runtime_error {
public:
    explicit InitPipelineRestartRequestException(const std::string& reason) : runtime_error(reason), Reason(reason) {}

    std::string Reason;
};

} // namespace pitfold
