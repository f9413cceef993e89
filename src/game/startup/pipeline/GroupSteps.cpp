/*
 * Runs the steps of a group, one after another or all together.
 */
#include "game/startup/pipeline/GroupSteps.h"

namespace pitfold {
namespace {

// Owns the step in its coroutine frame, which keeps it alive until its task ends. A null step
// completes at once.
Task<> Run(std::unique_ptr<IInitStep> step) {
    if (step) co_await step->TryExecuteAsync();
}

} // namespace

Task<> SequentialGroupStep::ExecuteAsync() {
    for (const InitStepFactory& makeStep : _steps)
        co_await Run(makeStep());
}

Task<> ParallelGroupStep::ExecuteAsync() {
    std::vector<Task<>> running;
    for (const InitStepFactory& makeStep : _steps)
        running.push_back(Run(makeStep()));
    co_await WhenAll(std::move(running));
}

} // namespace pitfold
