#pragma once

#include "core/async/Task.h"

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

/// What the popup that leads to the device's settings does.
class EnableNotificationsPopupViewModel {
public:
    void HandleOpenSettingsClick();
};

} // namespace pitfold
