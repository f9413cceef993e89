// What the rest of the game needs of the solo event: its manager, its screen and home button, its items in the levels,
// and its rows in the home checks, the Play locks, the loss warnings and the notifications.
#include "game/config/IGameManager.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/events/soloevent/SoloEventTunables.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"
#include "game/meta/races/MetaEventManagersInitializer.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const char* const ManagerTemplate = "prefabs/SoloEventManager";
const Prefab<UISoloEventButton> HomeButtonTemplate(std::string("screens/soloevent/home_button"));

/// The manager is made once, with the first game scene, and lives on; each later scene start asks it to set up again.
bool InitializeManager() {
    if (const Ref<SoloEventManager> manager = SoloEventServices::Manager()) {
        manager->OnSceneLoaded();
        return true;
    }
    Prefab<>(std::string(ManagerTemplate)).Instantiate();
    return bool(SoloEventServices::Manager());
}

const MetaEventManagersInitializer::Registrar ManagerSlot("SoloEvent", InitializeManager);

/// The level side asks the manager through these while it exists.
void ConnectLevelHooks() {
    LiveEventItems::PlayerCanCollectItemsForSoloEvent = [] {
        const Ref<SoloEventManager> manager = SoloEventServices::Manager();
        return manager && manager->IsParticipating() && !manager->CurrentIsEventFinished();
    };
    LiveEventItems::CollectSoloEventItem = []() -> std::optional<int> {
        const Ref<SoloEventManager> manager = SoloEventServices::Manager();
        if (!manager) return std::nullopt;
        return ++manager->ItemsCollectedDuringLevel;
    };
}

/// What the event puts into one game scene: its home button, and the redraw when its availability changes on the home
/// screen. The manager itself outlives the scene.
class SoloEventScene final : public Object, public IBootedFeature {
public:
    SoloEventScene() {
        ConnectLevelHooks();
        const Ref<UIManager> screens = SoloEventServices::Screens();
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _button = HomeButtonTemplate.Instantiate();
        _button->GetNode()->SetName("SoloEventButton");
        _button->Init();
        screens->Home->BadgeManager()->RegisterBadge(_button, true);
        if (const Ref<SoloEventManager> manager = SoloEventServices::Manager())
            manager->IsEventAvailableWithoutConsideringConnectivityChanged.Subscribe(
                this, [this](bool available) { OnAvailabilityChanged(available); });
    }

    void Dispose() override {
        if (_button) _button->GetNode()->Destroy();
    }

private:
    /// On the home screen only, once its own checks are done.
    void OnAvailabilityChanged(bool available) {
        IGameManager* const game = SoloEventServices::Game();
        const Ref<SoloEventManager> manager = SoloEventServices::Manager();
        const Ref<UIManager> screens = SoloEventServices::Screens();
        if (!game || !manager || !screens || !screens->IsActive() || game->HasGameStarted ||
            !game->HasFinishedAnimationsLoop())
            return;
        manager->UpdateButtonAndLeaveEventIfAppropriate(_button);
        const Ref<UISoloEventScreen> screen = SoloEventServices::Screen();
        if (screen) screen->UpdateStateAndDisplay(*manager->State());
        if (manager->IsEventEnabled() && !available && manager->IsParticipating() &&
            manager->CurrentIsEventFinished() && manager->CurrentIsRewardAvailable() && manager->AutomaticReward() &&
            manager->CurrentGamesPlayedSinceEventEnded() >= manager->AutomaticRewardGamesRequired())
            (void)UISoloEventScreen::OpenAsync();
    }

    Ref<UISoloEventButton> _button;
};

bool IsSwitchedOn() {
    const auto& tunables = SoloEventServices::Tunables();
    return tunables && SoloEventTunables::Enabled(*tunables);
}

Task<> CheckScreensToOpen() {
    if (const Ref<SoloEventManager> manager = SoloEventServices::Manager()) co_await manager->CheckScreensToOpen();
}

/// Two hours into a window for a player who has not joined it, or else into the next one; and its end for one who has.
void ProposeNotifications(DateTime utcNow, std::vector<Notification>& notifications) {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager || !manager->GetIsEventAvailable() || !SoloEventServices::Save()) return;
    NotificationProcessorUtils::TryCreateEventStartOrNext(
        utcNow, PfdNotificationIDs::CookingPartyStarted, manager->GetEventStartTime(utcNow), manager->IsParticipating(),
        PfdSaveGame::Get<SoloEventState>().HasOnboardingPopupBeenShown, manager->GetNextEventStartTime(utcNow),
        notifications);
    if (manager->IsParticipating())
        notifications.emplace_back(PfdNotificationIDs::CookingPartyEnded, manager->GetEventEndTime(utcNow));
}

/// The event as the older version kept it in the preferences.
void MigrateSoloEvent() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& solo = MigrateFromPreferencesToGameStates::StateToFill<SoloEventState>();
    solo.State = Older::EngineRecord<SoloEventLocalState>("SOLO_EVENT_STATE");
    solo.ButtonState = *Older::EngineRecord<ButtonParticipatingState>("SOLO_EVENT_BUTTON_STATE");
    solo.EventsPlayedCount = Older::Int("SOLO_EVENT_PARTICIPATION_COUNT");
    solo.LastEnteredEventIndex = Older::Int("SOLO_EVENT_LAST_ENTERED_INDEX");
    solo.LastEnteredEventWeek = Older::Int("SOLO_EVENT_LAST_ENTERED_WEEK");
    solo.LastEnteredEventDifficulty = Older::Int("SOLO_EVENT_LAST_ENTERED_DIFFICULTY");
    solo.LastFinishedEventFinalPosition = Older::Int("SOLO_EVENT_LAST_FINAL_POSITION", -1);
    solo.HasOnboardingPopupBeenShown = Older::Flag("SOLO_EVENT_HAS_ONBOARDING_POPUP_BEEN_SHOWN");
    solo.HasProgressionScreenBeenShownSinceEventEnded =
        Older::Flag("SOLO_EVENT_HAS_PROGRESSION_SCREEN_BEEN_SHOWN_SINCE_EVENT_ENDED");
    solo.HasProgressionScreenBeenShownSincePlayerLost =
        Older::Flag("SOLO_EVENT_HAS_PROGRESSION_SCREEN_BEEN_SHOWN_SINCE_PLAYER_LOST");
}

const FeatureRegistrar Registered({
    .Name = "CookingParty",
    .Boot = [] { return std::make_shared<SoloEventScene>(); },
    .States = {{.Type = StateType::Of<SoloEventState>(), .Slot = "SoloEvent"}},
    .Screens = {{UISoloEventScreen::ScreenId, "screens/soloevent/screen"}},
    .LossRows = {"screens/soloevent/loss_row"},
    .HomeChecks = {{"CheckCookingParty", SoloEventManager::CheckCookingParty}},
    .ScreensToOpen = {{"SoloEvent", CheckScreensToOpen}},
    .PlayLocks = {{"SoloEvent",
                   [] {
                       const Ref<SoloEventManager> manager = SoloEventServices::Manager();
                       return IsSwitchedOn() && manager && manager->WillDisplaySoloEventPopup();
                   }}},
    .PreferenceCopies = {{"SoloEvent", MigrateSoloEvent}},
    .EventNotifications = {{"SoloEvent", ProposeNotifications}},
});

} // namespace
} // namespace pitfold
