/*
 * Puts the game's notifications on the device under one channel, which is registered on
 * construction and again when a permission request ends in Allowed. Scheduling turns a catalogue
 * entry into a device notification whose integer id is hashed from the entry's text id, while
 * clearing by id takes that integer as text. The only state kept here is the localizer, asked for
 * both texts at the moment of scheduling.
 */
#include "game/notifications/DesktopNotificationBridge.h"

#include "core/async/Wait.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/notifications/NotificationSettings.h"
#include "platform/notify/DeviceNotifications.h"

namespace pitfold {
namespace {

constexpr double PendingPollSeconds = 0.1;

std::u16string Utf16(std::string_view text) {
    std::u16string units;
    for (const char32_t point : Text::DecodeUtf8(text)) {
        if (point < 0x10000) {
            units.push_back(char16_t(point));
        } else {
            // A point past the 16-bit range becomes two units, ten bits in each: U+1F600 leaves
            // 0xF600, giving 0xD83D and then 0xDE00.
            units.push_back(char16_t(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

} // namespace

DesktopNotificationBridge::DesktopNotificationBridge(std::shared_ptr<INotificationsLocalizer> localizer)
    : _localizer(std::move(localizer)) {
    RegisterChannel();
}

void DesktopNotificationBridge::RegisterChannel() {
    // The group goes first because the channel names it.
    DeviceNotifications::RegisterChannelGroup(ChannelGroupID, "All notifications");
    DeviceNotifications::RegisterChannel({
        .Id = ChannelID,
        .Name = "Main Channel",
        .Description = "All notifications",
        .Group = ChannelGroupID,
    });
}

int DesktopNotificationBridge::DeviceId(std::string_view definitionId) {
    const std::u16string units = Utf16(definitionId);
    uint32_t h1 = 5381, h2 = 5381;
    // Even positions feed h1 and odd ones h2, in unsigned arithmetic that wraps. For "a", h1
    // becomes 177573 ^ 97 = 177604 and h2 stays 5381. Changing any step changes the ids, so
    // notifications already scheduled would no longer be replaced.
    for (size_t at = 0; at < units.size(); at += 2) {
        h1 = (h1 * 33) ^ uint32_t(units[at]);
        if (at + 1 < units.size()) h2 = (h2 * 33) ^ uint32_t(units[at + 1]);
    }
    return int(h1 + h2 * 1566083941u);
}

NotificationPermissionAvailability DesktopNotificationBridge::AsPermissionAvailability(DevicePermissionStatus status) {
    switch (status) {
    case DevicePermissionStatus::Allowed: return NotificationPermissionAvailability::Allowed;
    case DevicePermissionStatus::Denied:
    case DevicePermissionStatus::DeniedDoNotAskAgain:
    case DevicePermissionStatus::Blocked: return NotificationPermissionAvailability::Forbidden;
    // A pending request also lands here, so it reads as undecided, not as a refusal.
    default: return NotificationPermissionAvailability::None;
    }
}

NotificationPermissionAvailability DesktopNotificationBridge::GetCurrentPermissionAvailability() {
    const NotificationPermissionAvailability availability =
        AsPermissionAvailability(DeviceNotifications::PermissionStatus());
    if (availability == NotificationPermissionAvailability::None) return availability;
    // A channel switched off counts as a refusal even when the permission itself is granted.
    if (!DeviceNotifications::IsChannelEnabled(ChannelID)) return NotificationPermissionAvailability::Forbidden;
    return availability;
}

Task<NotificationPermissionAvailability> DesktopNotificationBridge::RequestPermissionAsync() {
    switch (GetCurrentPermissionAvailability()) {
    case NotificationPermissionAvailability::Allowed:
        RegisterChannel();
        co_return NotificationPermissionAvailability::Allowed;
    case NotificationPermissionAvailability::Forbidden: co_return NotificationPermissionAvailability::Forbidden;
    case NotificationPermissionAvailability::None: break;
    }
    DevicePermissionStatus status = DeviceNotifications::RequestPermission();
    // Polls until the status leaves pending, so an answer is noticed up to about a tenth of a
    // second late.
    while (status == DevicePermissionStatus::RequestPending) {
        co_await WaitSeconds(PendingPollSeconds);
        status = DeviceNotifications::PermissionStatus();
    }
    if (status == DevicePermissionStatus::Allowed) RegisterChannel();
    co_return AsPermissionAvailability(status);
}

void DesktopNotificationBridge::ScheduleNotification(const NotificationDefinition& definition, DateTime time) {
    if (time.Kind() == DateTimeKind::Utc) time = time.ToLocalTime();
    // With the clock at 12:00, a proposal for 11:59 is dropped even if an offset of 120 seconds
    // would bring it to 12:01. A time equal to the present passes.
    if (time < Clock::Now()) return;
    time = time.AddSeconds(definition.SecondsOffset());
    DeviceNotifications::Send({
        .Id = DeviceId(definition.Id()),
        .Channel = ChannelID,
        .Title = _localizer->GetLocalizedString(definition.Title()),
        .Text = _localizer->GetLocalizedString(definition.Message()),
        .FireTime = time,
        .LargeIcon = LargeIcon,
        .IntentData = definition.Id(),
        .ShowsInForeground = false,
    });
}

void DesktopNotificationBridge::ClearAll() {
    DeviceNotifications::CancelAll();
}

void DesktopNotificationBridge::ClearWithID(const std::string& id) {
    // Text that does not parse as an integer cancels nothing.
    if (const std::optional<int> deviceId = Text::ParseInt(id)) DeviceNotifications::Cancel(*deviceId);
}

} // namespace pitfold
