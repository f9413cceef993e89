#include "game/ui/widgets/ConfirmationDialog.h"

#include "engine/ui/controls/Button.h"

namespace pitfold {

REGISTER_TYPE(ConfirmationDialog);

void ConfirmationDialog::Describe(Fields& fields) {
    fields("_continueButton", _continueButton);
}

void ConfirmationDialog::OnCreate() {
    OnAwake();
    _continueButton->OnClick.Subscribe(this, &ConfirmationDialog::OnContinue);
    // A dialog that lay inactive is only now being created, by its own `Open`.
    if (!_answer) SetActive(false);
}

Task<> ConfirmationDialog::Open() {
    if (!_answer) _answer.emplace();
    const Task<> answered = _answer->GetTask();
    SetActive(true);
    return answered;
}

void ConfirmationDialog::OnContinue() {
    const std::optional<CompletionSource<>> answer = std::exchange(_answer, {});
    SetActive(false);
    if (answer) answer->SetResult();
}

} // namespace pitfold
