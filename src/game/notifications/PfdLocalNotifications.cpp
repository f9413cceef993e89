#include "game/notifications/PfdLocalNotifications.h"

#include "engine/assets/Assets.h"
#include "engine/ui/text/Strings.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/gameflow/GameManager.h"
#include "game/notifications/PfdLocalNotificationsSettingsDownloader.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/SystemsState.h"

namespace pitfold {

REGISTER_TYPE(PfdLocalNotifications);

namespace {

void HostLog(std::string_view message) {
    Log::Info("[PfdLocalNotifications]: {}", message);
}

NotificationSettings SettingsFrom(const std::string& container) {
    if (container.empty() || !Assets::Exists(container)) return {};
    return NotificationSettingsSerializer::Deserialize(Assets::ReadJson(container).Dump());
}

} // namespace

std::string PfdNotificationsLocalizer::GetLocalizedString(const std::string& key) {
    return Strings::Has(key) ? Strings::Get(key) : key;
}

bool PfdNotificationsUserPreference::GetPreference() {
    return PfdSaveGame::Get<SystemsState>().NotificationsUserPreference;
}

void PfdNotificationsUserPreference::SetPreference(bool value) {
    SystemsState& systems = PfdSaveGame::Get<SystemsState>();
    systems.IsNotificationsUserPreferenceSetOnce = true;
    systems.NotificationsUserPreference = value;
    PfdSaveGame::SetDirty<SystemsState>();
}

bool PfdNotificationsUserPreference::IsPreferenceSetOnce() {
    return PfdSaveGame::Get<SystemsState>().IsNotificationsUserPreferenceSetOnce;
}

void PfdLocalNotifications::Describe(Fields& fields) {
    fields("_settingsContainer", _settingsContainer);
}

void PfdLocalNotifications::OnCreate() {
    InitializeSingleton(true);
    if (Instance().Handle() == Handle()) Initialize();
}

void PfdLocalNotifications::Initialize() {
    HostLog("Initializing...");
    _localizer = std::make_shared<PfdNotificationsLocalizer>();
    _userPreference = std::make_shared<PfdNotificationsUserPreference>();
    _notificationProcessors = {
        std::make_shared<LivesNotificationProcessor>(),       std::make_shared<InactivityNotificationProcessor>(),
        std::make_shared<DailyRewardsNotificationProcessor>(), std::make_shared<EventsNotificationProcessor>(),
        std::make_shared<ContentUnlockNotificationProcessor>(), std::make_shared<BattleRoyaleNotificationProcessor>(),
        std::make_shared<MetaFeatureNotificationProcessor>(),
    };
    const NotificationSettings settings = SettingsFrom(_settingsContainer);
    _service = std::make_unique<NotificationsService>(
        settings.Catalog, settings.Slots, settings.CooldownPeriod,
        std::make_shared<PfdLocalNotificationsSettingsDownloader>(), _notificationProcessors, _localizer,
        _userPreference);
    _service->ClearAllNotifications();
    HostLog("Initialization completed!");
}

void PfdLocalNotifications::OnPause(bool paused) {
    if (paused)
        OnApplicationPaused();
    else
        OnApplicationResumed();
}

void PfdLocalNotifications::OnApplicationPaused() {
    if (_skipNextPause) return;
    if (!IsGameReady()) return HostLog("Game is not ready to schedule, skipping...");
    if (!_service) return;
    _service->ClearAllNotifications();
    _service->ScheduleAllNotifications();
}

void PfdLocalNotifications::OnApplicationResumed() {
    _skipNextPause = false;
    if (_service) _service->ClearAllNotifications();
}

bool PfdLocalNotifications::IsGameReady() {
    const Ref<GameManager> game = GameManager::Instance();
    if (!PlayfabManager::HasInstance() || !game) {
        HostLog("PlayFabManager or GameManger is missing!");
        return false;
    }
    const Ref<PlayfabLoadingModule> loading = PlayfabManager::Instance()->LoadingModule;
    const bool isLoaded = loading && loading->IsLoaded();
    const bool hasFinished = game->HasFinishedAnimationsLoop();
    HostLog(fmt::format("IsLoaded {} - Has finished animation loops {}", isLoaded ? "True" : "False",
                        hasFinished ? "True" : "False"));
    return isLoaded && hasFinished;
}

NotificationsService& PfdLocalNotifications::RequireService() const {
    if (!_service) throw std::logic_error("The notifications have not started.");
    return *_service;
}

Task<NotificationPermissionAvailability> PfdLocalNotifications::RequestPermissionAsync() {
    return RequireService().RequestPermissionAsync();
}

NotificationPermissionAvailability PfdLocalNotifications::GetPermissionAvailability() {
    return RequireService().GetPermissionAvailability();
}

void PfdLocalNotifications::SetUserPreference(bool value) {
    RequireService().SetUserPreference(value);
}

bool PfdLocalNotifications::GetUserPreference() {
    return RequireService().GetUserPreference();
}

bool PfdLocalNotifications::IsUserPreferenceSetOnce() {
    return RequireService().IsUserPreferenceSetOnce();
}

void PfdLocalNotifications::RegisterProcessor(std::shared_ptr<INotificationProcessor> processor) {
    if (_service) _service->RegisterProcessor(std::move(processor));
}

void PfdLocalNotifications::ClearAllNotifications() {
    if (_service) _service->ClearAllNotifications();
}

} // namespace pitfold
