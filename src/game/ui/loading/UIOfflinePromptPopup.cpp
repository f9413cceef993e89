#include "game/ui/loading/UIOfflinePromptPopup.h"

#include "engine/ui/controls/Button.h"
#include "game/ui/loading/OfflinePrompt.h"

namespace pitfold {

REGISTER_TYPE(UIRetryPrompt);
REGISTER_TYPE(UIOfflinePromptPopup);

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
    if (const Action onRetry = std::exchange(_onRetry, nullptr)) onRetry();
}

void UIOfflinePromptPopup::OnCreate() {
    _instance = this;
    UIRetryPrompt::OnCreate();
}

void OfflinePrompt::Show(Action onRetry) {
    UIOfflinePromptPopup::Instance()->Show(std::move(onRetry));
}

} // namespace pitfold
