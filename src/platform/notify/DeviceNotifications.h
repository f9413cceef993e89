#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// As a phone counts them.
enum class DevicePermissionStatus { NotRequested = 0, Allowed = 1, Denied = 2, DeniedDoNotAskAgain = 3, RequestPending = 4, Blocked = 5 };
ENUM_NAMES(DevicePermissionStatus, NotRequested, Allowed, Denied, DeniedDoNotAskAgain, RequestPending, Blocked)

struct DeviceNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Group;
    /// None 0, Low 2, Default 3, High 4.
    int Importance = 3;
    /// Secret -1, Private 0, Public 1.
    int LockScreenVisibility = 0;
    bool ShowsBadge = false;
    bool Lights = false;
    bool Vibrates = false;
    bool BypassesDoNotDisturb = false;
};

struct DeviceNotification {
    void Describe(Fields& fields);

    int Id = 0;
    std::string Channel;
    std::string Title;
    std::string Text;
    /// In the device's local time.
    DateTime FireTime;
    /// A picture of the content's "desktop" folder, by name.
    std::string LargeIcon;
    std::string IntentData;
    bool ShowsInForeground = false;
};

/// What a phone's notification service gives an application, as the desktop stands in for it. The notifications that
/// wait are kept in a file of the data folder, with the permission and the channels that the player switched off.
/// While the application is paused, those that fall due go to the desktop's notification service, if there is one;
/// nothing waits for them once the process has ended. Main thread only.
namespace DeviceNotifications {

void RegisterChannelGroup(const std::string& id, const std::string& name);
void RegisterChannel(const DeviceNotificationChannel& channel);
/// False for a channel that was never registered or that the player switched off.
bool IsChannelEnabled(std::string_view id);
/// As in the system's settings.
void SetChannelEnabled(std::string_view id, bool enabled);

/// A new device has not asked yet.
DevicePermissionStatus PermissionStatus();
/// The desktop asks nobody: a request is granted at once, unless it was refused for good.
DevicePermissionStatus RequestPermission();
/// As the player would in the system's settings.
void SetPermissionStatus(DevicePermissionStatus status);
/// The desktop has no page of settings per application, so this switches the game's notifications back on there.
void OpenApplicationSettings();

/// Replaces one of the same id.
void Send(DeviceNotification notification);
void Cancel(int id);
/// Those waiting and those shown.
void CancelAll();
/// Waiting, in the order sent.
std::vector<DeviceNotification> Pending();
/// Shows those due by now; the frame loop calls it while the application is paused.
void ShowDue();
/// Forgets what is in memory, as a restart does.
void Reload();

} // namespace DeviceNotifications
} // namespace pitfold
