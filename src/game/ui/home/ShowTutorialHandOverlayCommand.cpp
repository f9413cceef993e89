#include "game/ui/home/ShowTutorialHandOverlayCommand.h"

#include "engine/ui/controls/Button.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/widgets/onboarding/TutorialHandOverlay.h"

namespace pitfold {
namespace {

Task<> OnPressed(std::function<Task<>()> action, CompletionSource<> done) {
    if (const auto overlay = UIProxy::GetOpenScreen<TutorialHandOverlay>()) overlay->Close();
    try {
        if (action) co_await action();
        done.SetResult();
    } catch (...) {
        if (!done.SetError(std::current_exception())) throw;
    }
}

/// Only the button's subscription holds the source, so the wait is cancelled if the button or `owner` goes first.
Task<> WaitForPress(Ref<Button> button, std::function<Task<>()> action, Owner owner) {
    const CompletionSource<> done;
    if (action) button->OnClick.Clear();
    button->OnClick.Subscribe(owner, [action, done] { OnPressed(action, done); });
    return done.GetTask();
}

} // namespace

ShowTutorialHandOverlayCommand::ShowTutorialHandOverlayCommand(Ref<Node> target, Ref<Button> button,
                                                               std::function<Task<>()> buttonTaskOverride)
    : _target(target), _button(button), _buttonTaskOverride(std::move(buttonTaskOverride)) {}

Task<bool> ShowTutorialHandOverlayCommand::ExecuteCommand(std::any) {
    const auto viewModel = std::make_shared<TutorialHandOverlay::VM>();
    viewModel->Target = _target;
    co_await UIProxy::OpenScreenByIdAsync(UIScreenId::TutorialHandOverlay, viewModel);

    // A button whose own task is replaced keeps running the replacement; any other is waited for once.
    const Object waiting;
    co_await WaitForPress(_button, _buttonTaskOverride, _buttonTaskOverride ? Owner(_button) : Owner(&waiting));
    co_return true;
}

} // namespace pitfold
