/*
 * Plugs the classic race into the game through one static registration: scene widgets, saved
 * state, screens, home checks, play lock, notifications and the copy from older preferences. The
 * functions here hold no race state; they fetch the manager from ClassicRaceServices at each call
 * and pass the work on. Where there is no manager they do nothing, or answer that no popup is
 * coming.
 */
#include "game/config/IGameManager.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceRestore.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/meta/shared/home/EventHomeWidgets.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {
namespace {

/// What the race puts into one game scene: its home button and its start-game banner. The manager itself outlives
/// the scene.
class ClassicRaceScene final : public Object, public IBootedFeature {
public:
    ClassicRaceScene()
        : _widgets("screens/races/classic/home_button", "ClassicRaceButton", "screens/races/classic/banner") {
        // Without a manager or a home button there is nothing to update, so no subscription is
        // made. Both are looked up again when the event fires, since either may have gone by then.
        const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
        if (manager && _widgets.Badge<UIClassicRaceButton>())
            manager->IsEventAvailableWithoutConsideringConnectivityChanged.Subscribe(
                this, [this](bool) { OnAvailabilityChanged(); });
    }

    void Dispose() override { _widgets.Dispose(); }

private:
    /// On the home screen only, once its own checks are done.
    void OnAvailabilityChanged() {
        IGameManager* const game = ClassicRaceServices::Game();
        const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
        const Ref<UIClassicRaceButton> button = _widgets.Badge<UIClassicRaceButton>();
        // A started level or a running home animation loop drops the change; it is not queued
        // here.
        if (!game || !manager || !button || game->HasGameStarted || game->IsInHomeAnimationsLoop()) return;
        // The button is brought up to date, and an ended event left, before the progression is
        // shown, so that the display follows the new state.
        manager->UpdateButtonAndLeaveEventIfAppropriate(button);
        manager->UpdateAndDisplayProgression();
    }

    EventHomeWidgets _widgets;
};

Task<> CheckSubmarine() {
    // With no manager the task simply completes, so the chain of home checks is not held up.
    if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager()) co_await manager->CheckSubmarine();
}

Task<> CheckScreensToOpen() {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager()) co_await manager->CheckScreensToOpen();
}

/// Two hours into a race's window for a player who has not joined it, or else into the next one.
void ProposeRaceStart(DateTime utcNow, std::vector<Notification>& notifications) {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    // No reminder is proposed while the event is unavailable, not even for the next window.
    if (!manager || !manager->IsEventAvailable()) return;
    NotificationProcessorUtils::TryCreateEventStartOrNext(
        utcNow, PfdNotificationIDs::SubmarineRaceStart, manager->GetEventStartTime(utcNow), manager->IsParticipating(),
        manager->HasOnboardingPopupEverBeenShown(), manager->GetNextEventStartTime(utcNow), notifications);
}

bool WillDisplayClassicRacePopup() {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    const auto& tunables = ClassicRaceServices::Tunables();
    // Each part must hold before the next is asked. Missing tunables, a disabled race or a missing
    // manager all give false, so play is not locked on behalf of a race that cannot show its
    // popup.
    return tunables && ClassicRaceTunables::Enabled(*tunables) && manager && manager->WillDisplayClassicRacePopup();
}

/// The race as the older version kept it in the preferences.
void MigrateClassicRace() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    // Has to be a reference: the assignments below write straight into the state being filled, and
    // a copy would lose them.
    auto& race = MigrateFromPreferencesToGameStates::StateToFill<ClassicRaceEventState>();
    // State takes the record as EngineRecord() returns it, while the button and progression states
    // are stored by value and therefore dereferenced.
    race.State = Older::EngineRecord<ClassicRaceLocalState>("CLASSIC_RACE_STATE_DATA");
    race.ButtonState = *Older::EngineRecord<ClassicRaceButtonState>("CLASSIC_RACE_BUTTON_STATE");
    race.ProgressionScreenState =
        *Older::EngineRecord<ClassicRaceProgressionScreenState>("CLASSIC_RACE_PROGRESSION_SCREEN_STATE");
    race.HasJoinReminderBeenScheduled = Older::Flag("CLASSIC_RACE_EVENT_HAS_JOIN_REMINDER_BEEN_SCHEDULED");
    race.HasClaimReminderBeenScheduled = Older::Flag("CLASSIC_RACE_EVENT_HAS_CLAIM_REMINDER_BEEN_SCHEDULED");
}

// Constructed during static initialization, so nothing has to call into this file by name. The
// designated initializers must keep the order in which the members are declared, or the code will
// not compile.
const FeatureRegistrar Registered({
    .Name = "ClassicRace",
    .Boot = [] { return std::make_shared<ClassicRaceScene>(); },
    .States = {{.Type = StateType::Of<ClassicRaceEventState>(), .Slot = "ClassicRace"}},
    .Screens = {{UIScreenId::SubmarineRaceOnboarding, "screens/races/classic/onboarding"},
                {UIScreenId::SubmarineRaceProgression, "screens/races/classic/progression"},
                {UIScreenId::SubmarineRaceInfo, "screens/races/classic/info"}},
    .HomeChecks = {{"CheckSubmarine", CheckSubmarine}},
    .ScreensToOpen = {{"ClassicRace", CheckScreensToOpen}},
    .PlayLocks = {{"ClassicRace", WillDisplayClassicRacePopup}},
    .PreferenceCopies = {{"ClassicRace", MigrateClassicRace}},
    .EventNotifications = {{"ClassicRace", ProposeRaceStart}},
    .RestoreSocialEvents = RestoreClassicRace,
});

} // namespace
} // namespace pitfold
