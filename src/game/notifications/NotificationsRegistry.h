#pragma once

#include "game/notifications/NotificationSettings.h"

namespace pitfold {

/// The proposals of one slot, in the order they came.
class NotificationSlot {
public:
    explicit NotificationSlot(NotificationSlotId id, int maxNotificationsPerDay)
        : Id(id), MaxNotificationsPerDay(maxNotificationsPerDay) {}

    void AddNotification(std::shared_ptr<const NotificationDefinition> definition, DateTime time);
    void GetAllNotifications(std::vector<ScheduledNotification>& target) const;
    void Clear() { _notifications.clear(); }

    NotificationSlotId Id;
    int MaxNotificationsPerDay;

private:
    std::vector<ScheduledNotification> _notifications;
};

/// The catalogue in force, and the proposals of a scheduling run filed by slot.
///
/// Slot ids come from remote settings: a definition whose slot is not one of the three is left out, with a warning,
/// rather than trusted as an index.
class NotificationsRegistry {
public:
    static constexpr int Unlimited = std::numeric_limits<int>::max();

    NotificationsRegistry(const NotificationsCatalog& catalog, const std::vector<NotificationSlotDefinition>& slots);

    const std::vector<NotificationSlot>& Slots() const { return _slots; }
    const NotificationsCatalog& CurrentCatalog() const { return _catalog; }

    /// Adds or replaces entries by id; entries that `catalog` lacks stay.
    void UpdateCatalog(const NotificationsCatalog& catalog);
    /// A later definition of the same slot wins.
    void UpdateSlots(const std::vector<NotificationSlotDefinition>& definitions);
    NotificationSlot& GetSlot(NotificationSlotId id);

    void RegisterNotifications(const std::vector<Notification>& notifications);
    void RegisterNotification(const Notification& notification);
    /// Appends every slot's entries, then limits, sorts and spaces them.
    void GetNotifications(std::vector<ScheduledNotification>& target, bool clampMaxPerDay, int cooldownPeriod) const;
    void ClearAllNotifications();

    /// Marks each entry Scheduled or LimitPerDayReached: per slot and calendar date, the first ones registered stay.
    static void FilterByMaxPerDay(std::vector<ScheduledNotification>& list, const std::vector<NotificationSlot>& slots);
    /// By time, then by priority.
    static void SortNotifications(std::vector<ScheduledNotification>& list);
    /// Over a sorted list: an entry no more than `cooldownMinutes` from one kept before it is WithinCooldownPeriod.
    static void FilterByCooldown(std::vector<ScheduledNotification>& list, int cooldownMinutes);

    static bool IsKnownSlot(NotificationSlotId id);

private:
    NotificationsCatalog _catalog;
    std::vector<NotificationSlot> _slots;
};

} // namespace pitfold
