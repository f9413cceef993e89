#pragma once

#include <any>

#include "core/async/Task.h"

namespace pitfold {

/// One step of a flow, which decides whether the steps after it run. Commands live in `shared_ptr`s.
class BaseCommand : public Service {
public:
    /// Ends when the last command that runs has; a failure anywhere in the chain is this task's.
    Task<> Execute(std::any parameters = {});
    /// Returns `nextCommand`, so that `a->SetNext(b)->SetNext(c)` builds a chain.
    std::shared_ptr<BaseCommand> SetNext(std::shared_ptr<BaseCommand> nextCommand);

protected:
    /// Clears what the last run left, at the start of the next.
    virtual void CleanUp() = 0;
    /// False stops the chain.
    virtual Task<bool> ExecuteCommand(std::any parameters) = 0;
    /// For a command that hands its own step to someone else, who then leads the chain on.
    const std::shared_ptr<BaseCommand>& NextCommand() const { return _nextCommand; }

private:
    std::shared_ptr<BaseCommand> _nextCommand;
};

/// Runs a chain with input switched off, as `UserInteractionManager` does.
namespace CommandExtensions {
Task<> ExecuteWithInteractionDisabled(std::shared_ptr<BaseCommand> command, std::string providerKey,
                                      std::any parameters = {});
Task<> ExecuteWithAllInteractionsDisabled(std::shared_ptr<BaseCommand> command, std::any parameters = {});
} // namespace CommandExtensions

} // namespace pitfold
