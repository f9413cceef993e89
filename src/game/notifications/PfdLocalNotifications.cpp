/*
 * Ties the notification service to the game's life cycle, save and string table. Creation builds
 * the processors and the service from a settings asset; after that a pause clears and schedules
 * anew, and a resume clears. Calls about permission and preference are passed to the service and
 * throw while there is none, whereas registering a processor or clearing then does nothing.
 */
#include "game/notifications/PfdLocalNotifications.h"

#include "engine/assets/Assets.h"
#include "engine/ui/text/Strings.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/IGameManager.h"
#include "game/notifications/PfdLocalNotificationsSettingsDownloader.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/SystemsState.h"

namespace pitfold {

REGISTER_TYPE(PfdLocalNotifications);

namespace {

void HostLog(std::string_view message) {
    Log::Info("[PfdLocalNotifications]: {}", message);
}

NotificationSettings SettingsFrom(const std::string& container) {
    // No path, or one that names no asset, gives default settings, so the service can still be
    // built and take its values from the cache or the remote settings.
    if (container.empty() || !Assets::Exists(container)) return {};
    return NotificationSettingsSerializer::Deserialize(Assets::ReadJson(container).Dump());
}

} // namespace

std::string PfdNotificationsLocalizer::GetLocalizedString(const std::string& key) {
    return Strings::Has(key) ? Strings::Get(key) : key;
}

// Read from the save at each call; no copy is held here that could fall behind it.
bool PfdNotificationsUserPreference::GetPreference() {
    return PfdSaveGame::Get<SystemsState>().NotificationsUserPreference;
}

void PfdNotificationsUserPreference::SetPreference(bool value) {
    SystemsState& systems = PfdSaveGame::Get<SystemsState>();
    // Set for a refusal too, so that "off" by choice differs from "off" because nobody has asked
    // yet.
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
    // Only the object that became the singleton builds a service. In a duplicate `_service` stays
    // null, and its pauses and resumes do no scheduling or clearing.
    if (Instance().Handle() == Handle()) Initialize();
}

namespace {

// Gives each processor class a plain function of one signature, which a constexpr table can hold.
// The class needs a default constructor.
template <class Processor>
std::shared_ptr<INotificationProcessor> Make() {
    return std::make_shared<Processor>();
}

/// The processors, in the order in which they propose. A row without a processor of its own is a slot that a feature
/// fills through its registration; one that nobody fills is passed over.
struct ProcessorRow {
    // For a row without `make` this is also the slot name by which the feature is looked up.
    const char* name;
    std::shared_ptr<INotificationProcessor> (*make)() = nullptr;
};

// The order has an effect: among proposals of one slot and date, those registered first survive
// the day limit. With a limit of 1, a proposal from Lives keeps out one from Events in the same
// slot on that date.
constexpr ProcessorRow Processors[] = {
    {"Lives", Make<LivesNotificationProcessor>},
    {"Inactivity", Make<InactivityNotificationProcessor>},
    {"DailyRewards"},
    {"Events", Make<EventsNotificationProcessor>},
    {"ContentUnlock", Make<ContentUnlockNotificationProcessor>},
    {"BattleRoyale"},
    {"MetaFeatures", Make<MetaFeatureNotificationProcessor>},
};

std::vector<std::string> ProcessorSlots() {
    std::vector<std::string> slots;
    // Yields DailyRewards and BattleRoyale, the rows with no function of their own.
    for (const ProcessorRow& row : Processors)
        if (!row.make) slots.emplace_back(row.name);
    return slots;
}

// Built during static initialisation. It can read the table then because a constexpr array is
// ready before any code runs.
const FeatureSlots ProcessorList(FeatureHookList::NotificationProcessor, ProcessorSlots());

/// A feature's processor, asked only while the feature is registered.
class FeatureNotificationProcessor final : public INotificationProcessor {
public:
    explicit FeatureNotificationProcessor(std::string slot) : _slot(std::move(slot)) {}

    bool GenerateNotifications(std::vector<Notification>& notifications) override {
        // Looked up at each run, so a feature that registers or leaves later is noticed without
        // rebuilding the list. With no feature the result is false, and the service registers
        // nothing.
        const FeatureRegistration* feature =
            FeatureRegistry::Global().Filling(FeatureHookList::NotificationProcessor, _slot);
        return feature && feature->NotificationProcessors.at(_slot)(notifications);
    }

private:
    std::string _slot;
};

} // namespace

void PfdLocalNotifications::Initialize() {
    HostLog("Initializing...");
    _localizer = std::make_shared<PfdNotificationsLocalizer>();
    _userPreference = std::make_shared<PfdNotificationsUserPreference>();
    // Keeps a repeated call from doubling the list.
    _notificationProcessors.clear();
    // Several rows become the same wrapper class. That works because the list goes in through the
    // service's constructor; RegisterProcessor would refuse the second as already known.
    for (const ProcessorRow& row : Processors)
        _notificationProcessors.push_back(row.make ? row.make()
                                                   : std::make_shared<FeatureNotificationProcessor>(row.name));
    const NotificationSettings settings = SettingsFrom(_settingsContainer);
    _service = std::make_unique<NotificationsService>(settings.Catalog, settings.Slots, settings.CooldownPeriod,
                                                      std::make_shared<PfdLocalNotificationsSettingsDownloader>(),
                                                      _notificationProcessors, _localizer, _userPreference);
    // Begins with nothing scheduled, whatever an earlier run of the game left with the bridge.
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
    // The flag is not reset here, so further pauses are skipped as well until a resume comes.
    if (_skipNextPause) return;
    // Leaves before the clearing below, so a pause during loading changes nothing that is already
    // scheduled.
    if (!IsGameReady()) return HostLog("Game is not ready to schedule, skipping...");
    if (!_service) return;
    // The registry keeps earlier proposals. Two pauses without this would file each one twice, and
    // the copies would use up the day limits.
    _service->ClearAllNotifications();
    _service->ScheduleAllNotifications();
}

void PfdLocalNotifications::OnApplicationResumed() {
    _skipNextPause = false;
    if (_service) _service->ClearAllNotifications();
}

bool PfdLocalNotifications::IsGameReady() {
    IGameManager* const game = IGameManager::Instance();
    if (!IPlayfabManager::HasInstance() || !game) {
        HostLog("PlayFabManager or GameManger is missing!");
        return false;
    }
    // Reached only when the manager exists. A null loading object counts as not loaded.
    IPlayfabLoading* loading = IPlayfabManager::Instance()->Loading();
    const bool isLoaded = loading && loading->IsLoaded();
    const bool hasFinished = game->HasFinishedAnimationsLoop();
    HostLog(fmt::format("IsLoaded {} - Has finished animation loops {}", isLoaded ? "True" : "False",
                        hasFinished ? "True" : "False"));
    return isLoaded && hasFinished;
}

NotificationsService& PfdLocalNotifications::RequireService() const {
    // Turns a call made before Initialize into an exception with a message instead of a null
    // dereference.
    if (!_service) throw std::logic_error("The notifications have not started.");
    return *_service;
}

Ref<ILocalNotifications> ILocalNotifications::Instance() {
    return PfdLocalNotifications::Instance();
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

// A processor offered before the start is not kept, so the caller must register it afterwards. It
// is added to the service alone, not to `_notificationProcessors`.
void PfdLocalNotifications::RegisterProcessor(std::shared_ptr<INotificationProcessor> processor) {
    if (_service) _service->RegisterProcessor(std::move(processor));
}

void PfdLocalNotifications::ClearAllNotifications() {
    if (_service) _service->ClearAllNotifications();
}

} // namespace pitfold
