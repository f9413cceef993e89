#pragma once

#include "engine/scene/Node.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {

class Button;

/// Points the tutorial hand at something, and waits until the player presses its button.
class ShowTutorialHandOverlayCommand : public BaseCommand {
public:
    /// An override takes the place of whatever code had subscribed to the button, and is waited for.
    ShowTutorialHandOverlayCommand(Ref<Node> target, Ref<Button> button,
                                   std::function<Task<>()> buttonTaskOverride = {});

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    Ref<Node> _target;
    Ref<Button> _button;
    std::function<Task<>()> _buttonTaskOverride;
};

} // namespace pitfold
