#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

/// The consent popup's decisions.
class NotificationsPopupViewModel {
public:
    /// Until the player has answered once, while the device can still be asked and daily rewards are open.
    bool ShouldShowPopup() const;
    /// Asks the device; the answer becomes the player's choice.
    Task<> HandleEnableNotificationsButton();
    void HandleDisableNotificationsButton();
};

/// Asks once whether the player wants notifications, as a mandatory automatic popup on the home screen.
class UINotificationsPopup final : public UIPopup {
public:
    /// Ends at once when there is nothing to ask, otherwise when the popup manager is done with the request.
    static Task<> TryShow();

    Task<> OnEnableButtonClicked();
    void OnDisableButtonClicked();

private:
    void OnCreate() override;

    NotificationsPopupViewModel _viewModel;
    bool _isAnswering = false;
};

class EnableNotificationsPopupViewModel {
public:
    void HandleOpenSettingsClick();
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
