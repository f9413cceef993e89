/*
 * Carries notifications from the processors to the device. A run collects proposals, files them in
 * the registry, reads them back limited, sorted and spaced, and gives the bridge those marked
 * Scheduled. Settings come in layers: the constructor's arguments, then the downloader's cached
 * settings, then the remote ones once they arrive. The last two go through UpdateSettings, and a
 * run uses whatever is in force when it starts.
 */
#include "game/notifications/NotificationsService.h"

#include "core/data/TypeRegistry.h"
#include "engine/scene/FrameLoop.h"
#include "game/notifications/DesktopNotificationBridge.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace NotificationsLogger {

constexpr std::string_view Prefix = "[LocalNotifications]::";

void Log(std::string_view message) {
    Log::Info("{}{}", Prefix, message);
}

void LogWarning(std::string_view message) {
    Log::Warning("{}{}", Prefix, message);
}

void LogError(std::string_view message) {
    Log::Error("{}{}", Prefix, message);
}

void LogError(std::string_view message, const std::exception& error) {
    Log::Error("{}{}. Exception: {}", Prefix, message, error.what());
}

} // namespace NotificationsLogger

namespace {

std::string NameOf(const INotificationProcessor& processor) {
    // A processor is a polymorphic object behind a reference, so typeid gives its actual class and
    // not the interface.
    return TypeName(typeid(processor));
}

} // namespace

const NotificationProcessorComparer NotificationProcessorComparer::Default;

bool NotificationProcessorComparer::operator()(const INotificationProcessor* a, const INotificationProcessor* b) const {
    // Also makes two null pointers equal; a null and an object are different.
    if (a == b) return true;
    return a && b && typeid(*a) == typeid(*b);
}

// A missing key reads as 0 and so as off, the same as a stored refusal; IsPreferenceSetOnce tells
// the two apart by the key's presence.
DefaultNotificationUserPreference::DefaultNotificationUserPreference()
    : _preference(Preferences::GetInt(Key, 0) == 1) {}

void DefaultNotificationUserPreference::SetPreference(bool value) {
    _preference = value;
    Preferences::SetInt(Key, value ? 1 : 0);
    Preferences::Save();
}

bool DefaultNotificationUserPreference::IsPreferenceSetOnce() {
    return Preferences::HasKey(Key);
}

// Members are initialised in the order of their declaration: `_localizer` stands before `_bridge`
// in the class, so it is already filled when the bridge is built from it. Moving either
// declaration would break that.
NotificationsService::NotificationsService(const NotificationsCatalog& catalog,
                                           const std::vector<NotificationSlotDefinition>& slots, int cooldownPeriod,
                                           std::shared_ptr<ISettingsDownloader> settingsDownloader,
                                           std::vector<std::shared_ptr<INotificationProcessor>> processors,
                                           std::shared_ptr<INotificationsLocalizer> localizer,
                                           std::shared_ptr<INotificationsUserPreference> userPreference)
    : _localizer(std::move(localizer)), _bridge(std::make_unique<DesktopNotificationBridge>(_localizer)),
      _userPreference(userPreference ? std::move(userPreference)
                                     : std::make_shared<DefaultNotificationUserPreference>()),
      _processors(std::move(processors)), _cooldownPeriod(cooldownPeriod), _registry(catalog, slots) {
    // Without a downloader the settings given as arguments stay in force.
    if (!settingsDownloader) return;
    _settingsDownloader = std::move(settingsDownloader);
    // Cached settings go in before the download begins, so that remote values are laid over them
    // and not the reverse.
    UpdateSettings(_settingsDownloader->GetCachedSettings());
    DownloadRemoteSettings();
}

void NotificationsService::UpdateSettings(const std::optional<NotificationSettings>& settings) {
    // Nothing to apply leaves all three parts alone. Otherwise catalogue and slots are merged
    // entry by entry, while the cooldown is simply replaced.
    if (!settings) return;
    _registry.UpdateCatalog(settings->Catalog);
    _registry.UpdateSlots(settings->Slots);
    _cooldownPeriod = settings->CooldownPeriod;
}

Task<> NotificationsService::DownloadRemoteSettings() {
    try {
        Log::Info("[Notifications] Downloading remote catalog...");
        NotificationSettings settings = co_await _settingsDownloader->DownloadSettingsAsync();
        // The game may have begun to quit during the wait; the settings are then left as they
        // were.
        if (FrameLoop::IsQuitting()) co_return;
        Log::Info("[Notifications] Remote catalog downloaded!");
        UpdateSettings(settings);
    } catch (const std::exception& error) {
        Log::Exception(error, "[Notifications] The remote catalog");
    }
}

void NotificationsService::RegisterProcessor(std::shared_ptr<INotificationProcessor> processor) {
    if (!processor) return Log::Warning("[Notifications]: Tried registering a null processor!");
    // Compares a newcomer with the processors already held. The list given to the constructor does
    // not pass through here and may hold several of one class.
    for (const auto& known : _processors)
        if (NotificationProcessorComparer::Default(known.get(), processor.get()))
            return Log::Warning("[Notifications]: Tried to register processor '{}' again.", NameOf(*processor));
    _processors.push_back(std::move(processor));
}

void NotificationsService::ScheduleAllNotifications() {
    // Only Forbidden stops a run; with any other availability the player's preference decides.
    // Returning here leaves LastRun as it was.
    if (_bridge->GetCurrentPermissionAvailability() == NotificationPermissionAvailability::Forbidden ||
        !_userPreference->GetPreference())
        return;
    std::vector<Notification> proposals;
    for (const auto& processor : _processors) {
        try {
            // The vector is reused, so it is emptied for each processor: what one proposed before
            // throwing or returning false must not be registered with the next one's.
            proposals.clear();
            if (processor->GenerateNotifications(proposals)) _registry.RegisterNotifications(proposals);
        } catch (const std::exception& error) {
            // A failing processor loses its own proposals; the loop goes on with the others.
            NotificationsLogger::LogError(
                fmt::format("Error on processor: {} Exception: {}.", NameOf(*processor), error.what()));
        }
    }
    _notifications.clear();
    _registry.GetNotifications(_notifications, true, _cooldownPeriod);
    for (const ScheduledNotification& entry : _notifications)
        if (entry.State == NotificationState::Scheduled)
            _bridge->ScheduleNotification(*entry.Definition, entry.ScheduledDateTime);
}

void NotificationsService::ClearAllNotifications() {
    // Both sides have to be emptied: the registry's proposals would count again in the next run,
    // and the bridge holds what was handed over. The list behind LastRun stays readable.
    _registry.ClearAllNotifications();
    _bridge->ClearAll();
}

Task<NotificationPermissionAvailability> NotificationsService::RequestPermissionAsync() {
    return _bridge->RequestPermissionAsync();
}

NotificationPermissionAvailability NotificationsService::GetPermissionAvailability() {
    return _bridge->GetCurrentPermissionAvailability();
}

bool NotificationsService::GetUserPreference() {
    return _userPreference->GetPreference();
}

void NotificationsService::SetUserPreference(bool value) {
    _userPreference->SetPreference(value);
}

bool NotificationsService::IsUserPreferenceSetOnce() {
    return _userPreference->IsPreferenceSetOnce();
}

} // namespace pitfold
