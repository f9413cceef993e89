// What the rest of the game needs of the solo race: its manager, its screens and home button, and its rows in the
// home checks, the Play locks and the loss warnings.
#include "engine/scene/Template.h"
#include "game/meta/races/MetaEventManagersInitializer.h"
#include "game/meta/races/solorace/RaceSoloEndOfLevel.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloScreenIds.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/RaceSoloTunables.h"
#include "game/meta/races/solorace/UIRaceSoloButton.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const char* const ManagerTemplate = "prefabs/RaceSoloManager";
const Prefab<UIRaceSoloButton> HomeButtonTemplate(std::string("screens/racesolo/home_button"));

/// The manager is made once, with the first game scene, and lives on; each later scene start asks it to set up again.
bool InitializeManager() {
    if (const Ref<RaceSoloManager> manager = RaceSoloServices::Manager()) {
        manager->OnSceneLoaded();
        return true;
    }
    Prefab<>(std::string(ManagerTemplate)).Instantiate();
    return bool(RaceSoloServices::Manager());
}

const MetaEventManagersInitializer::Registrar ManagerSlot("RaceSolo", InitializeManager);

/// The home button of one game scene.
class RaceSoloFeature final : public Object, public IBootedFeature {
public:
    RaceSoloFeature() {
        const Ref<UIManager> screens = RaceSoloServices::Screens();
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _button = HomeButtonTemplate.Instantiate();
        _button->GetNode()->SetName("RaceSoloButton");
        _button->Init();
        screens->Home->BadgeManager()->RegisterBadge(_button, true);
    }

    void Dispose() override {
        if (_button) _button->GetNode()->Destroy();
    }

private:
    Ref<UIRaceSoloButton> _button;
};

bool IsSwitchedOn() {
    const auto& tunables = RaceSoloServices::Tunables();
    return tunables && RaceSoloTunables::Enabled(*tunables);
}

Task<> CheckScreensToOpen() {
    if (const Ref<RaceSoloManager> manager = RaceSoloServices::Manager()) co_await manager->CheckScreensToOpen();
}

/// Two hours into a race that the player has not joined, or else into the next one; for a runner, a day before the
/// end and at the end.
void ProposeRaceReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    using namespace NotificationProcessorUtils;
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    if (!manager || !manager->IsEventAvailable()) return;
    TryCreateEventStartOrNext(utcNow, PfdNotificationIDs::DrillUpStart, manager->GetEventStartTime(utcNow),
                              manager->IsParticipating(), manager->HasOnboardingPopupBeenShown(),
                              manager->GetNextEventStartTime(utcNow), notifications);
    if (!manager->IsParticipating()) return;
    const DateTime end = manager->GetEventEndTime(utcNow);
    TryCreateEventEnding(utcNow, PfdNotificationIDs::DrillUpEnding, end, notifications);
    notifications.emplace_back(PfdNotificationIDs::DrillUpEnded, end);
}

/// The race as the older version kept it in the preferences.
void MigrateRaceSolo() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& race = MigrateFromPreferencesToGameStates::StateToFill<RaceSoloEventState>();
    race.State = Older::EngineRecord<RaceSoloLocalState>("RACE_SOLO_STATE_DATA");
    race.ButtonState = *Older::EngineRecord<RaceSoloButtonState>("RACE_SOLO_BUTTON_STATE");
    race.ScreenState = *Older::EngineRecord<RaceSoloScreenState>("RACE_SOLO_SCREEN_STATE");
}

const FeatureRegistrar Registered({
    .Name = "DrillUp",
    .Boot = [] { return std::make_shared<RaceSoloFeature>(); },
    .States = {{.Type = StateType::Of<RaceSoloEventState>(), .Slot = "RaceSolo"}},
    .Screens = {{RaceSoloScreenIds::Onboarding, "screens/racesolo/onboarding"},
                {RaceSoloScreenIds::Progression, "screens/racesolo/progression"}},
    .LossRows = {"screens/racesolo/loss_row"},
    .HomeChecks = {{"CheckRaceSolo", RaceSoloManager::CheckDrillUpAsync}},
    .ScreensToOpen = {{"RaceSolo", CheckScreensToOpen}},
    .PlayLocks = {{"RaceSolo",
                   [] {
                       const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
                       return IsSwitchedOn() && manager && manager->WillDisplaySoloRacePopup();
                   }}},
    .PreferenceCopies = {{"RaceSolo", MigrateRaceSolo}},
    .EventNotifications = {{"RaceSolo", ProposeRaceReminders}},
    .LossWarnings = {{"RaceSolo", &typeid(UIRaceSoloLossWarningPopup)}},
});

} // namespace
} // namespace pitfold
