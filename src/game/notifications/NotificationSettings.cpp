/*
 * Holds the notification catalogue and its settings, and carries them to and from JSON. Each
 * Describe binds stored names to members, from the single definition up to the whole settings.
 * Lookups and updates walk the catalogue in order and compare ids, passing over null entries.
 */
#include "game/notifications/NotificationSettings.h"

namespace pitfold {

// Priority comes before the offset in the parameters, and both are int, so swapped arguments still
// compile. The disabled flag is not a parameter and starts false.
NotificationDefinition::NotificationDefinition(std::string id, std::string title, std::string message, int priority,
                                               int secondsOffset, NotificationCategory category,
                                               NotificationSlotId slotId)
    : _id(std::move(id)), _title(std::move(title)), _message(std::move(message)), _secondsOffset(secondsOffset),
      _category(category), _priority(priority), _slotId(slotId) {}

void NotificationDefinition::Describe(Fields& fields) {
    fields("id", _id);
    fields("title", _title);
    fields("message", _message);
    fields("secondsOffset", _secondsOffset);
    fields("category", _category);
    fields("priority", _priority);
    fields("slotID", _slotId);
    fields("disabled", _disabled);
}

std::string NotificationDefinition::ToString() const {
    return fmt::format("Id: {}, Title: {}, Priority: {}, SlotId: {}, Category: {}", _id, _title, _priority,
                       EnumName(_slotId), EnumName(_category));
}

std::string ScheduledNotification::ToString() const {
    return fmt::format("{}, ScheduledDateTime: {}", Definition ? Definition->ToString() : "null",
                       ScheduledDateTime.ToString());
}

void NotificationsCatalog::Describe(Fields& fields) {
    fields("_notifications", _notifications);
}

// The result is the catalogue's own object, so a change made through it, such as SetDisabled,
// shows in the catalogue.
std::shared_ptr<NotificationDefinition> NotificationsCatalog::TryGet(std::string_view id) const {
    if (id.empty()) return nullptr;
    for (const auto& definition : _notifications)
        if (definition && definition->Id() == id) return definition;
    return nullptr;
}

void NotificationsCatalog::AddOrUpdate(std::shared_ptr<NotificationDefinition> definition) {
    if (!definition) return;
    for (auto& known : _notifications)
        if (known && known->Id() == definition->Id()) {
            // The entry keeps its position, so updating b in a, b, c leaves that order. Whoever
            // still holds the earlier pointer keeps the old definition.
            known = std::move(definition);
            // The loop has to end here: the move has emptied the pointer that the next comparison
            // would read.
            return;
        }
    _notifications.push_back(std::move(definition));
}

void NotificationSlotDefinition::Describe(Fields& fields) {
    fields("id", Id);
    fields("maxNotificationsPerDay", MaxNotificationsPerDay);
}

void NotificationSettings::Describe(Fields& fields) {
    fields("cooldownPeriod", CooldownPeriod);
    fields("_catalog", Catalog);
    fields("_slots", Slots);
}

namespace NotificationSettingsSerializer {

std::string Serialize(const NotificationSettings& settings) {
    return ToJson(settings).Dump();
}

NotificationSettings Deserialize(std::string_view json) {
    try {
        // Parsing and conversion share one try, so an exception from either leads to the same
        // default settings, never to partly filled ones.
        return FromJson<NotificationSettings>(Json::Parse(json));
    } catch (const std::exception& error) {
        Log::Error("Error deserializing notification settings: {}", error.what());
        return {};
    }
}

} // namespace NotificationSettingsSerializer
} // namespace pitfold
