/*
 * Imitates a phone's notification service, with permission, channels and scheduled notifications.
 * `Send` puts a notification into the waiting list in the store, and `ShowDue` later takes out
 * what has come due and passes it to the desktop. Permission, switched-off channels and the
 * waiting list are kept in the file, while registered channels live in memory and must be
 * registered again in each run. Changes to the store are followed by `Save`.
 */
#include "platform/notify/DeviceNotifications.h"

#include "core/Environment.h"
#include "engine/scene/FrameLoop.h"
#include "platform/device/KeyValueFile.h"
#include "platform/notify/DesktopNotifier.h"
#include "core/time/Clock.h"

namespace pitfold {

void DeviceNotification::Describe(Fields& fields) {
    fields("id", Id);
    fields("channel", Channel);
    fields("title", Title);
    fields("text", Text);
    fields("fireTime", FireTime);
    fields("largeIcon", LargeIcon);
    fields("intentData", IntentData);
    fields("showsInForeground", ShowsInForeground);
}

namespace DeviceNotifications {
namespace {

// The keys are part of the stored file: under a changed key, earlier data is no longer found.
constexpr const char* PermissionKey = "permission";
constexpr const char* SwitchedOffKey = "switchedOffChannels";
constexpr const char* PendingKey = "pending";

KeyValueFile& Store() {
    static KeyValueFile store("notifications.json");
    return store;
}

/// Channels live as long as the process, as on a phone they outlive nothing but the application's data.
std::map<std::string, DeviceNotificationChannel, std::less<>>& Channels() {
    static std::map<std::string, DeviceNotificationChannel, std::less<>> channels;
    return channels;
}

void Save() {
    Log::Guarded([] { Store().Save(); }, "The device's notifications");
}

std::vector<std::string> SwitchedOff() {
    return FromJson<std::vector<std::string>>(Store().Get(SwitchedOffKey));
}

void SetPending(const std::vector<DeviceNotification>& pending) {
    Store().Set(PendingKey, ToJson(pending));
    Save();
}

std::filesystem::path IconFile(const std::string& name) {
    if (name.empty()) return {};
    const std::filesystem::path file = Environment::ShareFolder() / "content" / "desktop" / (name + ".svg");
    // Without such a file the path is empty, and the notification appears without an icon.
    return std::filesystem::exists(file) ? file : std::filesystem::path();
}

void ShowDueWhilePaused() {
    // While the loop is not paused this does nothing, and `ShowDue` has to be called from
    // elsewhere.
    if (FrameLoop::IsPaused()) ShowDue();
}

const FrameHook ShowsDueWhilePaused(FramePhase::Input, ShowDueWhilePaused);

} // namespace

void RegisterChannelGroup(const std::string& id, const std::string& name) {
    Log::Info("Notification channel group \"{}\": {}", id, name);
}

void RegisterChannel(const DeviceNotificationChannel& channel) {
    Channels()[channel.Id] = channel;
}

bool IsChannelEnabled(std::string_view id) {
    const std::vector<std::string> off = SwitchedOff();
    // The store lists the channels that are off, so a registered channel is on until someone
    // switches it off. An unregistered one counts as disabled.
    return Channels().contains(id) && std::ranges::find(off, id) == off.end();
}

void SetChannelEnabled(std::string_view id, bool enabled) {
    std::vector<std::string> off = SwitchedOff();
    // Removing the id first keeps it from being listed twice when a channel is switched off again.
    std::erase(off, id);
    if (!enabled) off.emplace_back(id);
    Store().Set(SwitchedOffKey, ToJson(off));
    Save();
}

DevicePermissionStatus PermissionStatus() {
    // With nothing stored, the status is `NotRequested`.
    return DevicePermissionStatus(Store().Get(PermissionKey).IntOr(int(DevicePermissionStatus::NotRequested)));
}

DevicePermissionStatus RequestPermission() {
    const DevicePermissionStatus status = PermissionStatus();
    // These two refusals stand. With any other status the request is granted at once, without a
    // question.
    if (status == DevicePermissionStatus::DeniedDoNotAskAgain || status == DevicePermissionStatus::Blocked)
        return status;
    SetPermissionStatus(DevicePermissionStatus::Allowed);
    return DevicePermissionStatus::Allowed;
}

void SetPermissionStatus(DevicePermissionStatus status) {
    Store().Set(PermissionKey, int(status));
    Save();
}

void OpenApplicationSettings() {
    // There is no settings page to open, so this acts as if the player had allowed everything
    // there, including each channel that was off.
    SetPermissionStatus(DevicePermissionStatus::Allowed);
    Store().Set(SwitchedOffKey, Json::Array());
    Save();
}

void Send(DeviceNotification notification) {
    std::vector<DeviceNotification> pending = Pending();
    // An id waits at most once: sending id 7 again replaces the earlier one and moves it to the
    // end.
    std::erase_if(pending, [&](const DeviceNotification& known) { return known.Id == notification.Id; });
    pending.push_back(std::move(notification));
    SetPending(pending);
}

void Cancel(int id) {
    std::vector<DeviceNotification> pending = Pending();
    // The file is written only if something was removed. A notification already on the desktop
    // stays there, unlike with `CancelAll`.
    if (std::erase_if(pending, [&](const DeviceNotification& known) { return known.Id == id; })) SetPending(pending);
}

void CancelAll() {
    DesktopNotifier::CloseAll();
    if (!Pending().empty()) SetPending({});
}

std::vector<DeviceNotification> Pending() {
    try {
        return FromJson<std::vector<DeviceNotification>>(Store().Get(PendingKey));
    } catch (const std::exception& error) {
        Log::Warning("The waiting notifications cannot be read, and are dropped: {}", error.what());
        // The unreadable list stays in the store until the next `SetPending` replaces it.
        return {};
    }
}

void ShowDue() {
    std::vector<DeviceNotification> pending = Pending();
    const DateTime now = Clock::Now();
    // Moves those still to come to the front and returns the due ones as the tail, both in their
    // old order. At 10:00, the times 9:50, 10:30 and 10:00 become 10:30, then 9:50 and 10:00 as
    // due; a time equal to now is due.
    const auto due = std::ranges::stable_partition(pending, [&](const DeviceNotification& n) { return n.FireTime > now; });
    if (due.empty()) return;
    for (const DeviceNotification& notification : due)
        if (IsChannelEnabled(notification.Channel))
            DesktopNotifier::Show(notification.Title, notification.Text, IconFile(notification.LargeIcon).string());
    // Due notifications leave the list whether or not they were shown, so one with a disabled
    // channel is dropped, not kept for later. Channels must therefore be registered before this
    // runs.
    pending.erase(due.begin(), due.end());
    SetPending(pending);
}

void Reload() {
    Store().Reload();
}

} // namespace DeviceNotifications
} // namespace pitfold
