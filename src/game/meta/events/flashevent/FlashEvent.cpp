// What the rest of the game needs of the flash event: its manager, its screens, home button and start-game banner, the
// duel's points on the HUD, and its rows in the home checks, the loss warnings and the notifications.
#include "engine/scene/Template.h"
#include "game/config/IGameManager.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventRestore.h"
#include "game/meta/events/flashevent/FlashEventScreenIds.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/races/MetaEventManagersInitializer.h"
#include "game/meta/shared/home/EventHomeWidgets.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const char* const ManagerTemplate = "prefabs/FlashEventManager";

/// The manager is made once, with the first game scene, and lives on; each later scene start asks it to set up again.
bool InitializeManager() {
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) {
        manager->OnSceneLoaded();
        return true;
    }
    Prefab<>(std::string(ManagerTemplate)).Instantiate();
    return bool(FlashEventServices::Manager());
}

const MetaEventManagersInitializer::Registrar ManagerSlot("FlashEvent", InitializeManager);

/// What the event puts into one game scene: its home button, its start-game banner, and the duel's points on the HUD.
class FlashEventScene final : public Object, public IBootedFeature {
public:
    FlashEventScene() : _widgets("screens/flashevent/home_button", "FlashEventButton", "screens/flashevent/banner") {
        IGameManager::OnGameStarted.Subscribe(this, [] { ShowPointsAtStake(); });
    }

    void Dispose() override { _widgets.Dispose(); }

private:
    /// What a win of this try would add to the running duel.
    static void ShowPointsAtStake() {
        const Ref<FlashEventManager> manager = FlashEventServices::Manager();
        const Ref<UIManager> screens = FlashEventServices::Screens();
        IGameManager* const game = FlashEventServices::Game();
        if (!manager || !screens || !screens->Game || !FlashEventServices::Save() || (game && game->IsBreaktimeLevel))
            return;
        const int points =
            manager->GetPointsPlayerWillNotGainIfTheyQuitLevel(PfdSaveGame::Get<PlayerState>().DefeatCount);
        if (points > 0) screens->Game->SetDuelEventReward(points);
    }

    EventHomeWidgets _widgets;
};

Task<> CheckFlashEvent() {
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) co_await manager->CheckZezeVozUvavAsync();
}

Task<> CheckScreensToOpen() {
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) co_await manager->CheckScreensToOpen();
}

/// Two hours into a window for a player who has not joined it, or else into the next one; and the window's end for a
/// joined entry whose duel still runs.
void ProposeNotifications(DateTime utcNow, std::vector<Notification>& notifications) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !manager->EventEnabled()) return;
    DateTime start;
    if (manager->IsEventAvailableWithoutConsideringConnectivity() && manager->TryGetEventStartTime(utcNow, start))
        NotificationProcessorUtils::TryCreateEventStartOrNext(
            utcNow, PfdNotificationIDs::ZezevozUvavStart, start, manager->IsParticipating(),
            manager->HasOnboardingPopupEverBeenShown(), manager->GetNextEventStartTime(utcNow), notifications);
    DateTime end;
    if (manager->IsEventAvailableWithoutConsideringConnectivity() && manager->IsParticipating() &&
        !manager->CurrentEntryIsFinished() && !manager->CurrentEntryCurrentDuelIsFinished() &&
        manager->TryGetEventEndTime(utcNow, end))
        notifications.emplace_back(PfdNotificationIDs::ZezevozUvavEnded, end);
}

/// The event as the older version kept it in the preferences.
void MigrateFlashEvent() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& flash = MigrateFromPreferencesToGameStates::StateToFill<FlashEventState>();
    flash.LocalState = Older::EngineRecord<FlashEventLocalState>("FLASH_EVENT_STATE_DATA");
    flash.ButtonState = *Older::EngineRecord<FlashEventButtonState>("FLASH_EVENT_BUTTON_STATE");
    // The older version read its screen state from the button's key too; what that key holds is all there is.
    flash.ScreenState = *Older::EngineRecord<FlashEventProgressionScreenState>("FLASH_EVENT_BUTTON_STATE");
}

const FeatureRegistrar Registered({
    .Name = "FlashEvent",
    .Boot = [] { return std::make_shared<FlashEventScene>(); },
    .States = {{.Type = StateType::Of<FlashEventState>(), .Slot = "FlashEvent"}},
    .Screens = {{FlashEventScreenIds::Onboarding, "screens/flashevent/onboarding"},
                {FlashEventScreenIds::Progression, "screens/flashevent/progression"}},
    .LossRows = {"screens/flashevent/loss_row"},
    .HomeChecks = {{"CheckFlashEvent", CheckFlashEvent}},
    .ScreensToOpen = {{"FlashEvent", CheckScreensToOpen}},
    .PreferenceCopies = {{"FlashEvent", MigrateFlashEvent}},
    .EventNotifications = {{"FlashEvent", ProposeNotifications}},
    .RestoreSocialEvents = RestoreFlashEventDuels,
});

} // namespace
} // namespace pitfold
