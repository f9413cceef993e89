#pragma once

#include "core/data/Fields.h"
#include "game/notifications/Notification.h"

namespace pitfold {

/// Descriptive only: no rule reads it.
enum class NotificationCategory { CallToAction = 0, ClaimReward = 1, NewEventStart = 2, Daily = 3, Iap = 4, ContentCmEvent = 5 };
ENUM_NAMES(NotificationCategory, CallToAction, ClaimReward, NewEventStart, Daily, Iap, ContentCmEvent)

/// One notification that the game may send: its texts, when and how it competes with the others.
class NotificationDefinition {
public:
    NotificationDefinition() = default;
    NotificationDefinition(std::string id, std::string title, std::string message, int priority, int secondsOffset,
                           NotificationCategory category, NotificationSlotId slotId);
    void Describe(Fields& fields);

    const std::string& Id() const { return _id; }
    /// Keys of the string table.
    const std::string& Title() const { return _title; }
    const std::string& Message() const { return _message; }
    /// Added to the proposed time when the device gets it; may be negative.
    int SecondsOffset() const { return _secondsOffset; }
    NotificationCategory Category() const { return _category; }
    /// The lower, the sooner among notifications of the same time.
    int Priority() const { return _priority; }
    NotificationSlotId SlotId() const { return _slotId; }
    bool Disabled() const { return _disabled; }
    void SetDisabled(bool disabled) { _disabled = disabled; }

    std::string ToString() const;

private:
    std::string _id = "notification_id";
    std::string _title;
    std::string _message;
    int _secondsOffset = 0;
    NotificationCategory _category = NotificationCategory::CallToAction;
    int _priority = 0;
    NotificationSlotId _slotId = NotificationSlotId::Regular;
    bool _disabled = false;
};

/// Every notification the game may send, in order. Ids are meant to be unique: lookups take the first.
class NotificationsCatalog {
public:
    void Describe(Fields& fields);

    const std::vector<std::shared_ptr<NotificationDefinition>>& Notifications() const { return _notifications; }
    /// Null for an empty id or one that is not there.
    std::shared_ptr<NotificationDefinition> TryGet(std::string_view id) const;
    /// Replaces the first of the same id in place, or appends.
    void AddOrUpdate(std::shared_ptr<NotificationDefinition> definition);

private:
    std::vector<std::shared_ptr<NotificationDefinition>> _notifications;
};

struct NotificationSlotDefinition {
    void Describe(Fields& fields);

    NotificationSlotId Id = NotificationSlotId::Regular;
    int MaxNotificationsPerDay = 0;
};

/// The catalogue, each slot's limit per day and the least gap between two notifications.
class NotificationSettings {
public:
    void Describe(Fields& fields);

    /// Minutes; below 1 means no gap.
    int CooldownPeriod = 60;
    NotificationsCatalog Catalog;
    std::vector<NotificationSlotDefinition> Slots;
};

namespace NotificationSettingsSerializer {

std::string Serialize(const NotificationSettings& settings);
/// A text that cannot be read is logged, and gives new settings: a cooldown of 60 minutes and nothing else.
NotificationSettings Deserialize(std::string_view json);

} // namespace NotificationSettingsSerializer

} // namespace pitfold
