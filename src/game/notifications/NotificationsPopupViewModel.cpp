/*
 * Decides whether to offer the notifications popup and carries out the player's answer. Either
 * answer stores a preference and sends an analytics event; the enabling one first waits for the
 * device's permission.
 */
#include "game/notifications/NotificationsPopupViewModel.h"

#include "game/config/tunables/FeatureSwitches.h"
#include "game/notifications/ILocalNotifications.h"
#include "game/registry/FeatureRegistration.h"
#include "platform/notify/DeviceNotifications.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

bool NotificationsPopupViewModel::ShouldShowPopup() const {
    const Ref<ILocalNotifications> notifications = ILocalNotifications::Instance();
    if (!notifications || notifications->IsUserPreferenceSetOnce()) return false;
    if (FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::NotificationsPopup)) return false;
    const NotificationPermissionAvailability availability = notifications->GetPermissionAvailability();
    const bool onAndroid = ApplicationInfo::TargetRuntimePlatform() == TargetRuntimePlatform::Android;
    // An undecided permission passes on every platform, an allowed one only on Android, and a
    // forbidden one on none.
    if (availability != NotificationPermissionAvailability::None &&
        !(onAndroid && availability == NotificationPermissionAvailability::Allowed))
        return false;
    // One feature that wants notifications is enough; with no hooks registered the result is
    // false.
    return std::ranges::any_of(FeatureHooks(&FeatureRegistration::WantsNotifications),
                               [](const auto& wants) { return wants(); });
}

Task<> NotificationsPopupViewModel::HandleEnableNotificationsButton() {
    const Ref<ILocalNotifications> notifications = Require(ILocalNotifications::Instance(), "the notifications");
    const NotificationPermissionAvailability answer = co_await notifications->RequestPermissionAsync();
    const bool allowed = answer == NotificationPermissionAvailability::Allowed;
    // Stored only after the device has answered, so nothing is recorded while the request is still
    // waiting. Anything but Allowed is saved as false and reported under the same event name as
    // the disable button.
    notifications->SetUserPreference(allowed);
    Analytics::CustomEvent(allowed ? "notification_request_enabled" : "notification_request_disabled");
}

void NotificationsPopupViewModel::HandleDisableNotificationsButton() {
    ILocalNotifications::Instance()->SetUserPreference(false);
    Analytics::CustomEvent("notification_request_disabled");
}

void EnableNotificationsPopupViewModel::HandleOpenSettingsClick() {
    try {
        // A standard exception thrown while opening the settings is logged and does not reach the
        // caller.
        DeviceNotifications::OpenApplicationSettings();
    } catch (const std::exception& error) {
        Log::Error("There was an error opening native settings. Exception: {}", error.what());
    }
}

} // namespace pitfold
