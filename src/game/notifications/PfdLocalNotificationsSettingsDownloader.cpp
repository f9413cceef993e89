/*
 * Supplies notification settings from a cache file at once and from the remote configuration
 * later. A download waits for the configuration, parses its text and then stores that same text,
 * which GetCachedSettings parses again at the next start.
 */
#include "game/notifications/PfdLocalNotificationsSettingsDownloader.h"

#include "core/async/Wait.h"
#include "core/io/Files.h"
#include "game/config/tunables/DVR.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

constexpr double ConfigPollSeconds = 0.1;

} // namespace

std::filesystem::path PfdLocalNotificationsSettingsDownloader::CachePath() {
    return std::filesystem::path(ApplicationInfo::PersistentDataPath()) / CacheFile;
}

std::optional<NotificationSettings> PfdLocalNotificationsSettingsDownloader::GetCachedSettings() {
    const std::optional<std::string> text = Files::TryRead(CachePath());
    if (!text) return NotificationSettings();
    return NotificationSettingsSerializer::Deserialize(*text);
}

Task<NotificationSettings> PfdLocalNotificationsSettingsDownloader::DownloadSettingsAsync() {
    // Shared with the callback, which holds its own reference, so the flag outlives whichever of
    // the two ends first.
    auto arrived = std::make_shared<bool>(false);
    Config::OnInitialized(this, [arrived] { *arrived = true; });
    while (!*arrived) co_await WaitSeconds(ConfigPollSeconds);
    const std::string text = DVR::LocalNotificationSettings();
    NotificationSettings settings = NotificationSettingsSerializer::Deserialize(text);
    // Comes after parsing: text on which Deserialize throws does not replace the stored file.
    Cache(text);
    co_return settings;
}

void PfdLocalNotificationsSettingsDownloader::Cache(const std::string& text) {
    try {
        const std::filesystem::path file = CachePath();
        std::filesystem::create_directories(file.parent_path());
        Files::WriteAtomic(file, text);
    } catch (const std::exception& error) {
        // A failed write is only logged, and the downloaded settings are still returned.
        Log::Error("Error caching notification settings: {}", error.what());
    }
}

} // namespace pitfold
