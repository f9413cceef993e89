#pragma once

#include "core/object/Ref.h"
#include "game/notifications/Notification.h"

namespace pitfold {

/// The permission to notify and the player's choice about it, for a file that needs nothing more of the component
/// that schedules the notifications. `PfdLocalNotifications` is the one that answers.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    /// The running notifications, looked for in the loaded scenes; empty when there are none.
    static Ref<ILocalNotifications> Instance();

    virtual Task<NotificationPermissionAvailability> RequestPermissionAsync() = 0;
    virtual NotificationPermissionAvailability GetPermissionAvailability() = 0;
    virtual void SetUserPreference(bool value) = 0;
    virtual bool GetUserPreference() = 0;
    virtual bool IsUserPreferenceSetOnce() = 0;
};

} // namespace pitfold
