#pragma once

#include "game/notifications/ILocalNotifications.h"
#include "game/notifications/NotificationsService.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Texts from the game's string table; a key without one stands for itself.
class PfdNotificationsLocalizer final : public INotificationsLocalizer {
public:
    static constexpr const char* TarvoLocalizationTableName = "Tarvo Localization Table";
    static constexpr const char* MissingTranslationDefaultMessage = "No translation found";

    std::string GetLocalizedString(const std::string& key) override;
};

/// The player's choice, in the saved systems state.
class PfdNotificationsUserPreference final : public INotificationsUserPreference {
public:
    bool GetPreference() override;
    /// Also records that the choice was made, on or off.
    void SetPreference(bool value) override;
    bool IsPreferenceSetOnce() override;
};

/// Lives for the whole run. Rebuilds the game's notifications from the game as it stands whenever the player leaves
/// (minimising or closing the window), and takes them all back when the player returns: nothing is sent while the
/// game is in front.
class PfdLocalNotifications final : public SingletonMB<PfdLocalNotifications>, public ILocalNotifications {
public:
    using SingletonMB<PfdLocalNotifications>::Instance;

    void Describe(Fields& fields) override;

    /// Null before the host has started.
    NotificationsService* Service() const { return _service.get(); }

    Task<NotificationPermissionAvailability> RequestPermissionAsync() override;
    NotificationPermissionAvailability GetPermissionAvailability() override;
    void SetUserPreference(bool value) override;
    bool GetUserPreference() override;
    bool IsUserPreferenceSetOnce() override;
    void RegisterProcessor(std::shared_ptr<INotificationProcessor> processor);
    void ClearAllNotifications();
    /// The next pause neither clears nor schedules; the next resume ends that.
    void ToggleOffScheduleNotificationsInPauseOnce() { _skipNextPause = true; }

private:
    void OnCreate() override;
    void OnPause(bool paused) override;
    void Initialize();
    void OnApplicationPaused();
    void OnApplicationResumed();
    static bool IsGameReady();
    NotificationsService& RequireService() const;

    /// A settings document in the content: what the service starts from.
    std::string _settingsContainer;
    bool _skipNextPause = false;
    std::shared_ptr<PfdNotificationsLocalizer> _localizer;
    std::shared_ptr<PfdNotificationsUserPreference> _userPreference;
    std::vector<std::shared_ptr<INotificationProcessor>> _notificationProcessors;
    std::unique_ptr<NotificationsService> _service;
};

} // namespace pitfold
