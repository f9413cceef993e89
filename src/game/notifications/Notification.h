#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"
#include "core/time/DateTime.h"

namespace pitfold {

class NotificationDefinition;
class NotificationSettings;

enum class NotificationState { Undetermined = 0, Scheduled = 1, NotScheduled = 2, LimitPerDayReached = 3, WithinCooldownPeriod = 4 };
ENUM_NAMES(NotificationState, Undetermined, Scheduled, NotScheduled, LimitPerDayReached, WithinCooldownPeriod)

/// Each slot has a limit per calendar day of its own.
enum class NotificationSlotId { Regular = 0, LiveOps = 1, Important = 2 };
ENUM_NAMES(NotificationSlotId, Regular, LiveOps, Important)
constexpr int NotificationSlotCount = 3;

/// There is no value 2.
enum class NotificationPermissionAvailability { None = 0, Allowed = 1, Forbidden = 3 };
ENUM_NAMES(NotificationPermissionAvailability, None, Allowed, Forbidden)

/// What a processor proposes: an id of the catalogue, and when.
struct Notification {
    Notification(std::string id, DateTime scheduledTime) : Id(std::move(id)), ScheduledTime(scheduledTime) {}

    std::string Id;
    DateTime ScheduledTime;
};

/// A proposal that the catalogue knows, on its way through the day limits and the cooldown.
struct ScheduledNotification {
    /// Shared with the catalogue.
    std::shared_ptr<const NotificationDefinition> Definition;
    /// As proposed: the definition's offset is added only by the device bridge.
    DateTime ScheduledDateTime;
    NotificationState State = NotificationState::Undetermined;

    std::string ToString() const;
};

/// Reads the game and proposes notifications at each scheduling run.
class INotificationProcessor {
public:
    virtual ~INotificationProcessor() = default;
    /// Fills `notifications`, which comes empty; true asks for them to be registered.
    virtual bool GenerateNotifications(std::vector<Notification>& notifications) = 0;
};

/// The device's side: permission, and the notifications that it holds.
class INotificationBridge {
public:
    virtual ~INotificationBridge() = default;
    virtual Task<NotificationPermissionAvailability> RequestPermissionAsync() = 0;
    virtual NotificationPermissionAvailability GetCurrentPermissionAvailability() = 0;
    virtual void ScheduleNotification(const NotificationDefinition& definition, DateTime time) = 0;
    virtual void ClearAll() = 0;
    /// `id` is the device's id of a notification, as text.
    virtual void ClearWithID(const std::string& id) = 0;
};

/// The player's on and off.
class INotificationsUserPreference {
public:
    virtual ~INotificationsUserPreference() = default;
    virtual bool GetPreference() = 0;
    virtual void SetPreference(bool value) = 0;
    virtual bool IsPreferenceSetOnce() = 0;
};

class INotificationsLocalizer {
public:
    virtual ~INotificationsLocalizer() = default;
    virtual std::string GetLocalizedString(const std::string& key) = 0;
};

class ISettingsDownloader {
public:
    virtual ~ISettingsDownloader() = default;
    virtual Task<NotificationSettings> DownloadSettingsAsync() = 0;
    virtual std::optional<NotificationSettings> GetCachedSettings() = 0;
};

} // namespace pitfold
