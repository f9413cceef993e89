#pragma once

#include "game/notifications/NotificationsPopupViewModel.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

/// Asks once whether the player wants notifications, as a mandatory automatic popup on the home screen.
class UINotificationsPopup final : public UIPopup {
public:
    /// Ends at once when there is nothing to ask, otherwise when the popup manager is done with the request.
    static Task<> TryShow();
    /// Asks, and ends once the popup has closed.
    static Task<bool> Show();

    Task<> OnEnableButtonClicked();
    void OnDisableButtonClicked();

private:
    void OnCreate() override;

    NotificationsPopupViewModel _viewModel;
    bool _isAnswering = false;
};

/// Opened by the settings' switch when the device refuses notifications: it leads to the device's settings.
class UiEnableNotificationsPopup final : public UIPopup {
public:
    void OnOpenSettingsClicked();

private:
    void OnCreate() override;

    EnableNotificationsPopupViewModel _viewModel;
};

} // namespace pitfold
