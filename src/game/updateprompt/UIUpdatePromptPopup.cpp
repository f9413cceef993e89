/*
 * Shows the soft or the hard form of the prompt and hands the caller a task that is settled by the
 * close button. Opening, closing and the update button are also raised as static events, so
 * counting and reporting stay out of the popup.
 */
#include "game/updateprompt/UIUpdatePromptPopup.h"

#include "engine/scene/Handlers.h"

namespace pitfold {

REGISTER_TYPE(UIUpdatePromptPopup);
REGISTER_HANDLER(UIUpdatePromptPopup, OnCloseButtonClick);
REGISTER_HANDLER(UIUpdatePromptPopup, OnUpdateButtonClick);

void UIUpdatePromptPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_softPromptPopup", _softPromptPopup);
    fields("_hardPromptPopup", _hardPromptPopup);
}

void UIUpdatePromptPopup::OnCreate() {
    _instance = this;
    if (State() == States::Closed) SetActive(false);
}

Task<bool> UIUpdatePromptPopup::OpenAsync(bool isHardPrompt) {
    if (State() != States::Closed) return Task<bool>::Completed(false);
    // Both must be set before `Open`: `OnOpening` picks the form by the flag, and each showing
    // needs a fresh completion source, as the last one already has its result.
    _isHardPrompt = isHardPrompt;
    _closed = {};
    Open();
    return _closed.GetTask();
}

void UIUpdatePromptPopup::OnOpening() {
    UIPopup::OnOpening();
    OnUpdatePromptScreenOpened.Raise();
    _softPromptPopup->SetActive(!_isHardPrompt);
    _hardPromptPopup->SetActive(_isHardPrompt);
}

void UIUpdatePromptPopup::OnCloseButtonClick() {
    // A second click during the closing would raise the event and settle the task again.
    if (State() == States::Closing) return;
    Close();
    OnUpdatePromptScreenClosed.Raise();
    _closed.SetResult(true);
}

void UIUpdatePromptPopup::OnUpdateButtonClick() {
    // Raised first, so that listeners hear of the acceptance before the store is opened. No
    // continuation is passed, and the store does not wait for the save.
    OnUpdatePromptUpdateButtonClicked.Raise(nullptr);
    _storePlatformPopup->OpenStore();
}

} // namespace pitfold
