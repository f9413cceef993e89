#pragma once

#include "core/object/Object.h"
#include "game/notifications/NotificationSettings.h"

namespace pitfold {

/// The game's notification settings: the remote value once the remote configuration has come, kept in a file for the
/// next start.
class PfdLocalNotificationsSettingsDownloader final : public Object, public ISettingsDownloader {
public:
    /// Under the data folder.
    static constexpr const char* CacheFile = "Local Notifications/LocalNotificationsSettings.json";

    Task<NotificationSettings> DownloadSettingsAsync() override;
    /// From the file of the last run; without one, new settings that reset only the cooldown.
    std::optional<NotificationSettings> GetCachedSettings() override;

    static std::filesystem::path CachePath();

private:
    static void Cache(const std::string& text);
};

} // namespace pitfold
