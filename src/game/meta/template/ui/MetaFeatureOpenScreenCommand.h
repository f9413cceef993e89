#pragma once

#include "engine/scene/Template.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModel.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {

/// The parameter of an open-screen command: without it the command ends as soon as the screen is up.
struct MetaFeatureOpenScreenConfig {
    bool WaitForClose = false;
};

/// Opens one of a feature's screens with its view model, from the screen's template. Badges and screens hold these to
/// open one another.
class MetaFeatureOpenScreenCommand final : public BaseCommand {
public:
    MetaFeatureOpenScreenCommand(std::shared_ptr<MetaFeatureScreenViewModel> viewModel, Prefab<> screenReference);

    MetaFeatureScreenKind Kind() const { return _kind; }

    /// Lets go of the view model when the feature ends: screen view models hold the commands of every screen, their
    /// own among them, and would otherwise keep one another, and the feature's model, for ever.
    void Release() { ViewModel.reset(); }

    /// Runs it as the template's callers do: a missing command has nothing to do.
    static Task<> Run(const std::shared_ptr<MetaFeatureOpenScreenCommand>& command, bool waitForClose);

    std::shared_ptr<MetaFeatureScreenViewModel> ViewModel;
    const Prefab<> ScreenReference;

protected:
    void CleanUp() override {}
    /// False when there is nothing to open, or the screen could not be opened.
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    MetaFeatureScreenKind _kind;
};

/// The first of that kind, or null.
std::shared_ptr<MetaFeatureOpenScreenCommand> FindCommand(const MetaFeatureOpenScreenCommands& commands,
                                                          MetaFeatureScreenKind kind);

} // namespace pitfold
