/*
 * Runs commands as a chain. Each does its own work and, if that says to go on, awaits the next one
 * with the same parameters, so the first command's task ends when the chain has.
 */
#include "game/util/async/BaseCommand.h"

#include "game/util/async/UserInteractionManager.h"

namespace pitfold {

Task<> BaseCommand::Execute(std::any parameters) {
    // Runs before the work rather than after it, so a command can be executed again.
    CleanUp();
    const bool goesOn = co_await ExecuteCommand(parameters);
    if (goesOn && _nextCommand) co_await _nextCommand->Execute(parameters);
}

std::shared_ptr<BaseCommand> BaseCommand::SetNext(std::shared_ptr<BaseCommand> nextCommand) {
    _nextCommand = std::move(nextCommand);
    // Returns the command just added, so that `a->SetNext(b)->SetNext(c)` runs a, b, c.
    return _nextCommand;
}

Task<> CommandExtensions::ExecuteWithInteractionDisabled(std::shared_ptr<BaseCommand> command, std::string providerKey,
                                                         std::any parameters) {
    // The copied pointer keeps the command alive for as long as the lambda exists.
    return UserInteractionManager::ExecuteWithInteractionDisabled(std::move(providerKey),
                                                                  [=] { return command->Execute(parameters); });
}

Task<> CommandExtensions::ExecuteWithAllInteractionsDisabled(std::shared_ptr<BaseCommand> command,
                                                             std::any parameters) {
    return UserInteractionManager::ExecuteWithAllInteractionsDisabled([=] { return command->Execute(parameters); });
}

} // namespace pitfold
