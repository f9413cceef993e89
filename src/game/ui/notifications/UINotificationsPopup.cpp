/*
 * Asks for notification consent from a check registered with home, and handles the buttons of both
 * notification popups. The check goes through TryShow, which queues a request only if the view
 * model wants the question asked; the request then calls Show. The task from Show completes on the
 * popup's close, which either button brings about.
 */
#include "game/ui/notifications/UINotificationsPopup.h"

#include "engine/scene/Handlers.h"
#include "game/framework/HomeRequests.h"
#include "game/registry/FeatureRegistration.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UINotificationsPopup);
REGISTER_HANDLER(UINotificationsPopup, OnEnableButtonClicked);
REGISTER_HANDLER(UINotificationsPopup, OnDisableButtonClicked);
REGISTER_TYPE(UiEnableNotificationsPopup);
REGISTER_HANDLER(UiEnableNotificationsPopup, OnOpenSettingsClicked);

namespace {

Ref<UINotificationsPopup> Popup() {
    return UIManager::HasInstance() ? UIManager::Instance()->NotificationsPopup : nullptr;
}

Task<> CheckNotificationConsent() {
    // Without a UIManager or its popup there is nobody to ask, so the check ends at once.
    if (Popup()) co_await UINotificationsPopup::TryShow();
}

const FeatureRegistrar Registered({
    .Name = "NotificationConsent",
    .HomeChecks = {{"CheckNotificationConsent", CheckNotificationConsent}},
});

} // namespace

Task<> UINotificationsPopup::TryShow() {
    if (!NotificationsPopupViewModel().ShouldShowPopup()) return Task<>::Completed();
    return HomeRequests::Popup({
        .TriggerEvent = TriggerSource::NotificationsPermission,
        .TriggerType = TriggerType::Mandatory,
        .TryShowPopupCallback = Show,
    });
}

Task<bool> UINotificationsPopup::Show() {
    const Ref<UINotificationsPopup> popup = Popup();
    if (!popup) return Task<bool>::Completed(false);
    const CompletionSource<bool> closed;
    // Heard once: the popup's opening ends with the close that it tells of.
    popup->Open();
    // Subscribed after Open, because the subscription belongs to the opening that WhileOpen()
    // stands for.
    popup->OnClose.Subscribe(popup->WhileOpen(), [closed] { closed.SetResult(true); });
    return closed.GetTask();
}

void UINotificationsPopup::OnCreate() {
    // A popup that is already opening or open as it is created must stay visible.
    if (State() == States::Closed) SetActive(false);
}

Task<> UINotificationsPopup::OnEnableButtonClicked() {
    // The popup stays up while the permission request is awaited, so the flag keeps a second press
    // of either button from answering again.
    if (!TakesInput() || _isAnswering) co_return;
    _isAnswering = true;
    try {
        co_await _viewModel.HandleEnableNotificationsButton();
    } catch (const std::exception& error) {
        // A failed request is only logged: the popup still closes, which lets the task from Show
        // end.
        Log::Error("There was an error requesting notification permission. Exception: {}", error.what());
    }
    _isAnswering = false;
    Close();
}

void UINotificationsPopup::OnDisableButtonClicked() {
    if (!TakesInput() || _isAnswering) return;
    _viewModel.HandleDisableNotificationsButton();
    Close();
}

void UiEnableNotificationsPopup::OnCreate() {
    if (State() == States::Closed) SetActive(false);
}

void UiEnableNotificationsPopup::OnOpenSettingsClicked() {
    if (!TakesInput()) return;
    _viewModel.HandleOpenSettingsClick();
    Close();
}

} // namespace pitfold
