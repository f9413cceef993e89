#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// What a feature tells the loss warning, or the loss-info item, that it binds.
class EndOfLevelViewModelBase {
public:
    virtual ~EndOfLevelViewModelBase() = default;

    /// Whether the feature takes part in this end of level.
    virtual bool IsActive() const { return false; }

    /// Awaited before the game-over screen opens.
    std::function<Task<>()> TaskBeforeGameOverScreen;
};

/// Gives a loss warning or a loss-info item (`View`) a view model of its own kind.
template <class View, class Model>
class WithViewModel : public View {
public:
    void BindViewModel(std::shared_ptr<EndOfLevelViewModelBase> viewModel) override {
        auto typed = std::dynamic_pointer_cast<Model>(std::move(viewModel));
        if (!typed) throw std::invalid_argument("ViewModel type mismatch!");
        ViewModel = std::move(typed);
    }

protected:
    std::shared_ptr<Model> ViewModel;
};

} // namespace pitfold
