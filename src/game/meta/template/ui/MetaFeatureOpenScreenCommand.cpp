/*
 * Opens a screen from its template and view model, and finds the command for a given kind of
 * screen. Callers go through Run, which turns a missing command into a finished task and a wish to
 * wait into the parameter that ExecuteCommand reads.
 */
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"

#include "game/ui/screens/UIProxy.h"

namespace pitfold {

// The kind is read once here, so FindCommand can still match a command after Release has dropped
// its view model.
MetaFeatureOpenScreenCommand::MetaFeatureOpenScreenCommand(std::shared_ptr<MetaFeatureScreenViewModel> viewModel,
                                                           Prefab<> screenReference)
    : ViewModel(std::move(viewModel)), ScreenReference(std::move(screenReference)),
      _kind(Require(ViewModel, "a view model")->Kind()) {}

Task<> MetaFeatureOpenScreenCommand::Run(const std::shared_ptr<MetaFeatureOpenScreenCommand>& command,
                                         bool waitForClose) {
    if (!command) return Task<>::Completed();
    if (!waitForClose) return command->Execute();
    return command->Execute(MetaFeatureOpenScreenConfig{true});
}

Task<bool> MetaFeatureOpenScreenCommand::ExecuteCommand(std::any parameters) {
    // A released command has no view model left and so opens nothing.
    if (!ViewModel || !ScreenReference) co_return false;
    // The template's key is the screen's id.
    const std::string id = ScreenReference.Key();
    // The pointer form of any_cast gives null for an empty or different parameter instead of
    // throwing, which leaves the command not waiting for the close.
    const auto* config = std::any_cast<MetaFeatureOpenScreenConfig>(&parameters);
    if (config && config->WaitForClose)
        co_return co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(id, ViewModel, ScreenReference);
    co_return bool(co_await UIProxy::OpenScreenByIdAsync(id, ViewModel, ScreenReference));
}

std::shared_ptr<MetaFeatureOpenScreenCommand> FindCommand(const MetaFeatureOpenScreenCommands& commands,
                                                          MetaFeatureScreenKind kind) {
    // Null entries are skipped, and with two commands of one kind the earlier wins.
    for (const auto& command : commands)
        if (command && command->Kind() == kind) return command;
    return nullptr;
}

} // namespace pitfold
