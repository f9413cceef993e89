/*
 * Files proposed notifications by slot and decides which of them may be sent. Registration finds
 * each proposal's definition in the catalogue by id and puts it in the slot that the definition
 * names. GetNotifications copies the slots into one list and runs the day limit, the sort and the
 * cooldown over it, in that order. The filters drop nothing: they set State, and the caller picks
 * by it. The slot vector is indexed by slot id, so it has to keep one element per id.
 */
#include "game/notifications/NotificationsRegistry.h"

#include "game/notifications/NotificationsService.h"

namespace pitfold {

void NotificationSlot::AddNotification(std::shared_ptr<const NotificationDefinition> definition, DateTime time) {
    _notifications.push_back({std::move(definition), time, NotificationState::Undetermined});
}

// Hands out copies after whatever `target` already holds, so the states that the filters set never
// reach the slot.
void NotificationSlot::GetAllNotifications(std::vector<ScheduledNotification>& target) const {
    target.insert(target.end(), _notifications.begin(), _notifications.end());
}

bool NotificationsRegistry::IsKnownSlot(NotificationSlotId id) {
    return int(id) >= 0 && int(id) < NotificationSlotCount;
}

NotificationsRegistry::NotificationsRegistry(const NotificationsCatalog& catalog,
                                             const std::vector<NotificationSlotDefinition>& slots) {
    UpdateCatalog(catalog);
    // Creates the slots in id order, so that position equals id, as GetSlot and UpdateSlots rely
    // on. A slot without a definition is Unlimited; of two definitions for one slot the first
    // counts here.
    for (int id = 0; id < NotificationSlotCount; ++id) {
        const auto defined = std::ranges::find(slots, NotificationSlotId(id), &NotificationSlotDefinition::Id);
        _slots.emplace_back(NotificationSlotId(id), defined != slots.end() ? defined->MaxNotificationsPerDay : Unlimited);
    }
}

void NotificationsRegistry::UpdateCatalog(const NotificationsCatalog& catalog) {
    for (const auto& definition : catalog.Notifications()) {
        // Keeps unknown slots out of the catalogue, because RegisterNotification passes the slot
        // to GetSlot, which throws on one.
        if (definition && !IsKnownSlot(definition->SlotId())) {
            NotificationsLogger::LogWarning(fmt::format("Notification with id {} names slot {}, which does not exist; it is left out.",
                                                        definition->Id(), int(definition->SlotId())));
            continue;
        }
        _catalog.AddOrUpdate(definition);
    }
}

void NotificationsRegistry::UpdateSlots(const std::vector<NotificationSlotDefinition>& definitions) {
    for (const NotificationSlotDefinition& definition : definitions) {
        if (!IsKnownSlot(definition.Id)) {
            NotificationsLogger::LogWarning(
                fmt::format("There is no notification slot {}; its limit is left out.", int(definition.Id)));
            continue;
        }
        // Only the limit changes: proposals already filed stay, and slots not named keep their
        // limit.
        _slots[size_t(definition.Id)].MaxNotificationsPerDay = definition.MaxNotificationsPerDay;
    }
}

NotificationSlot& NotificationsRegistry::GetSlot(NotificationSlotId id) {
    if (!IsKnownSlot(id)) throw std::out_of_range(fmt::format("There is no notification slot {}.", int(id)));
    return _slots[size_t(id)];
}

void NotificationsRegistry::RegisterNotifications(const std::vector<Notification>& notifications) {
    for (const Notification& notification : notifications) RegisterNotification(notification);
}

void NotificationsRegistry::RegisterNotification(const Notification& notification) {
    const std::shared_ptr<NotificationDefinition> definition = _catalog.TryGet(notification.Id);
    if (!definition) return NotificationsLogger::LogWarning("Notification with id " + notification.Id + " is not in catalog!");
    if (definition->Title().empty() || definition->Message().empty())
        return NotificationsLogger::LogError("Notification with id " + notification.Id + " has an invalid definition!");
    // Dropped without a log line, but after the check above, so a disabled entry without a title
    // still logs an error.
    if (definition->Disabled()) return;
    GetSlot(definition->SlotId()).AddNotification(definition, notification.ScheduledTime);
}

void NotificationsRegistry::GetNotifications(std::vector<ScheduledNotification>& target, bool clampMaxPerDay,
                                             int cooldownPeriod) const {
    for (const NotificationSlot& slot : _slots) slot.GetAllNotifications(target);
    // Runs before the sort, since the limit goes by registration order and not by time.
    if (clampMaxPerDay) FilterByMaxPerDay(target, _slots);
    SortNotifications(target);
    FilterByCooldown(target, cooldownPeriod);
}

void NotificationsRegistry::ClearAllNotifications() {
    for (NotificationSlot& slot : _slots) slot.Clear();
}

void NotificationsRegistry::FilterByMaxPerDay(std::vector<ScheduledNotification>& list,
                                              const std::vector<NotificationSlot>& slots) {
    // Everything starts as over the limit and is raised to Scheduled below, so an entry whose slot
    // is not in `slots` stays marked.
    for (ScheduledNotification& entry : list) entry.State = NotificationState::LimitPerDayReached;
    for (const NotificationSlot& slot : slots) {
        std::map<int64_t, int> keptOnDay;
        for (ScheduledNotification& entry : list) {
            if (entry.Definition->SlotId() != slot.Id) continue;
            // A new date starts at 0. With a limit of 2, three entries on one date see 0, 1 and 2,
            // and the third stays LimitPerDayReached. A limit of 0 keeps none.
            int& kept = keptOnDay[entry.ScheduledDateTime.Date().Ticks()];
            if (kept >= slot.MaxNotificationsPerDay) continue;
            ++kept;
            entry.State = NotificationState::Scheduled;
        }
    }
}

void NotificationsRegistry::SortNotifications(std::vector<ScheduledNotification>& list) {
    // At equal times the lower priority number comes first and so wins the cooldown. The stable
    // sort leaves full ties in the order of the list.
    std::ranges::stable_sort(list, [](const ScheduledNotification& a, const ScheduledNotification& b) {
        if (a.ScheduledDateTime != b.ScheduledDateTime) return a.ScheduledDateTime < b.ScheduledDateTime;
        return a.Definition->Priority() < b.Definition->Priority();
    });
}

void NotificationsRegistry::FilterByCooldown(std::vector<ScheduledNotification>& list, int cooldownMinutes) {
    if (cooldownMinutes < 1) return;
    const TimeSpan cooldown = TimeSpan::FromMinutes(cooldownMinutes);
    std::vector<DateTime> accepted;
    for (ScheduledNotification& entry : list) {
        // An entry over the day limit is never accepted, so it blocks no other.
        if (entry.State == NotificationState::LimitPerDayReached) continue;
        const bool clear = std::ranges::all_of(accepted, [&](DateTime other) {
            const TimeSpan gap = entry.ScheduledDateTime - other;
            // Compared with accepted entries only. With a cooldown of 30, entries at 10:00, 10:20
            // and 10:40 give kept, dropped, kept: 10:40 is 40 minutes from 10:00, and 10:20 no
            // longer counts. A gap of exactly 30 is dropped.
            return (gap < TimeSpan() ? -gap : gap) > cooldown;
        });
        entry.State = clear ? NotificationState::Scheduled : NotificationState::WithinCooldownPeriod;
        if (clear) accepted.push_back(entry.ScheduledDateTime);
    }
}

} // namespace pitfold
