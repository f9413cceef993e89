#pragma once

#include "core/object/Object.h"
#include "game/notifications/NotificationsRegistry.h"

namespace pitfold {

/// Every line carries the library's tag.
namespace NotificationsLogger {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogError(std::string_view message, const std::exception& error);
} // namespace NotificationsLogger

/// One processor of each class: two are the same when they are one object or of one class.
struct NotificationProcessorComparer {
    static const NotificationProcessorComparer Default;
    bool operator()(const INotificationProcessor* a, const INotificationProcessor* b) const;
};

/// The player's choice kept in the engine's preferences, for a service given no preference of its own.
class DefaultNotificationUserPreference final : public INotificationsUserPreference {
public:
    static constexpr const char* Key = "com.tarvo.notifications.userPreference";

    DefaultNotificationUserPreference();
    bool GetPreference() override { return _preference; }
    void SetPreference(bool value) override;
    bool IsPreferenceSetOnce() override;

private:
    bool _preference = false;
};

/// Knows nothing of the game. Asks its processors what to send, keeps what the catalogue has enabled, holds each slot
/// to its limit per day, keeps the cooldown between any two, and hands the rest to the device.
class NotificationsService final : public Object {
public:
    NotificationsService(const NotificationsCatalog& catalog, const std::vector<NotificationSlotDefinition>& slots,
                         int cooldownPeriod, std::shared_ptr<ISettingsDownloader> settingsDownloader,
                         std::vector<std::shared_ptr<INotificationProcessor>> processors,
                         std::shared_ptr<INotificationsLocalizer> localizer,
                         std::shared_ptr<INotificationsUserPreference> userPreference);

    void RegisterProcessor(std::shared_ptr<INotificationProcessor> processor);
    /// One whole run. The caller clears first: the slots keep what earlier runs filed.
    void ScheduleAllNotifications();
    void ClearAllNotifications();

    Task<NotificationPermissionAvailability> RequestPermissionAsync();
    NotificationPermissionAvailability GetPermissionAvailability();
    bool GetUserPreference();
    void SetUserPreference(bool value);
    bool IsUserPreferenceSetOnce();

    const NotificationsRegistry& Registry() const { return _registry; }
    const std::shared_ptr<INotificationsLocalizer>& Localizer() const { return _localizer; }
    const std::shared_ptr<ISettingsDownloader>& SettingsDownloader() const { return _settingsDownloader; }
    int CooldownPeriod() const { return _cooldownPeriod; }
    /// What the last run kept and dropped, in its order.
    const std::vector<ScheduledNotification>& LastRun() const { return _notifications; }

    void UpdateSettings(const std::optional<NotificationSettings>& settings);

private:
    Task<> DownloadRemoteSettings();

    std::shared_ptr<INotificationsLocalizer> _localizer;
    std::unique_ptr<INotificationBridge> _bridge;
    std::shared_ptr<INotificationsUserPreference> _userPreference;
    std::vector<ScheduledNotification> _notifications;
    std::vector<std::shared_ptr<INotificationProcessor>> _processors;
    int _cooldownPeriod;
    NotificationsRegistry _registry;
    std::shared_ptr<ISettingsDownloader> _settingsDownloader;
};

} // namespace pitfold
