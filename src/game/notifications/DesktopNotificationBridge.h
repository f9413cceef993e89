#pragma once

#include "game/notifications/Notification.h"

namespace pitfold {

enum class DevicePermissionStatus;

/// The device's notifications over the desktop's stand-in for a phone's (`DeviceNotifications`): the game's channel,
/// the permission, and one device notification for each catalogue entry, with its texts in the player's language.
class DesktopNotificationBridge final : public INotificationBridge {
public:
    static constexpr const char* ChannelGroupID = "group_main";
    static constexpr const char* ChannelID = "pfd_channel_main";
    static constexpr const char* LargeIcon = "pfd_notif_ico_and_large";

    explicit DesktopNotificationBridge(std::shared_ptr<INotificationsLocalizer> localizer);

    Task<NotificationPermissionAvailability> RequestPermissionAsync() override;
    NotificationPermissionAvailability GetCurrentPermissionAvailability() override;
    /// A time before the device's present is dropped; the offset is added after that test.
    void ScheduleNotification(const NotificationDefinition& definition, DateTime time) override;
    void ClearAll() override;
    void ClearWithID(const std::string& id) override;

    /// The same for the same definition id on every run, so that sending it again replaces the earlier one.
    static int DeviceId(std::string_view definitionId);
    static NotificationPermissionAvailability AsPermissionAvailability(DevicePermissionStatus status);

private:
    static void RegisterChannel();

    std::shared_ptr<INotificationsLocalizer> _localizer;
};

} // namespace pitfold
