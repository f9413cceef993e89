/*
 * Shows start-up's retry prompts and runs the caller's action once when the button is pressed.
 * Each popup stores itself as the instance on creation, and the OfflinePrompt functions reach it
 * there, so the popup must have been created before they are called.
 */
#include "game/ui/loading/UIOfflinePromptPopup.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ui/loading/OfflinePrompt.h"

namespace pitfold {

REGISTER_TYPE(UIRetryPrompt);
REGISTER_TYPE(UIOfflinePromptPopup);
REGISTER_TYPE(UIStoragePromptPopup);

void UIRetryPrompt::Describe(Fields& fields) {
    fields("_button", _button);
}

void UIRetryPrompt::OnCreate() {
    _button->OnClick.Subscribe(this, &UIRetryPrompt::Retry);
    SetActive(false);
}

void UIRetryPrompt::Show(Action onRetry) {
    _onRetry = std::move(onRetry);
    SetActive(true);
}

void UIRetryPrompt::Retry() {
    SetActive(false);
    // The prompt is hidden and its action taken out before the action runs, so a retry that fails
    // at once can call Show again and keep both the prompt and its new action.
    if (const Action onRetry = std::exchange(_onRetry, nullptr)) onRetry();
}

void UIOfflinePromptPopup::OnCreate() {
    _instance = this;
    // The base subscribes the button and hides the prompt, so an override has to call it.
    UIRetryPrompt::OnCreate();
}

void UIStoragePromptPopup::Describe(Fields& fields) {
    UIRetryPrompt::Describe(fields);
    fields("_message", _message);
    fields("_messageFormat", _messageFormat);
}

void UIStoragePromptPopup::OnCreate() {
    _instance = this;
    UIRetryPrompt::OnCreate();
}

void UIStoragePromptPopup::Show(const std::filesystem::path& folder, Action onRetry) {
    _message->SetText(_messageFormat.Format(folder.string()));
    UIRetryPrompt::Show(std::move(onRetry));
}

void OfflinePrompt::Show(Action onRetry) {
    UIOfflinePromptPopup::Instance()->Show(std::move(onRetry));
}

void OfflinePrompt::ShowStorageProblem(const std::filesystem::path& folder, Action onRetry) {
    UIStoragePromptPopup::Instance()->Show(folder, std::move(onRetry));
}

} // namespace pitfold
