#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Button;

/// A dialog with one button. It hides itself when it is created.
class ConfirmationDialog : public Component {
public:
    void Describe(Fields& fields) override;

    /// Ends when the player presses continue.
    Task<> Open();

protected:
    virtual void OnAwake() {}

private:
    void OnCreate() final;
    void OnContinue();

    Ref<Button> _continueButton;
    std::optional<CompletionSource<>> _answer;
};

} // namespace pitfold
