#include "game/config/IGameManager.h"
#include "game/framework/HomeRequests.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/meta/ladder/LadderEndOfLevelScreenViewModel.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/ladder/LadderHomeButton.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderPanel.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/meta/ladder/LadderTunables.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const Prefab<LadderHomeButton> HomeButtonTemplate(std::string("screens/ladder/home_button"));

/// Sets the ladder up for this boot of the game scene: the rules, the home button, and the ways in which levels feed
/// it. A layout that cannot be read throws here, and the ladder stays off for this run.
class LadderFeature final : public Object, public IBootedFeature {
public:
    LadderFeature() {
        if (!LadderManager::IsEnabled()) return;
        // Read before anything of the ladder is shown: a button put on the home screen ahead of a layout that cannot
        // be read would stay there for the whole run with no ladder behind it.
        _manager->OverrideLaddersFromRemoteConfig();
        const Ref<UIManager> screens = LadderServices::Screens();
        if (screens && screens->Home && screens->Home->BadgeManager()) {
            _button = HomeButtonTemplate.Instantiate();
            _button->GetNode()->SetName("LadderButton");
            // The button settles its own look when it first starts, but the layout hides what does not ask to be seen,
            // and a hidden button never starts: at a launch straight to home it would stay away until the next scene.
            _button->SetShouldBeVisible(true);
            screens->Home->BadgeManager()->RegisterBadge(_button, true);
        }
        _manager->SetViews(LadderServices::Panel(), _button);
        _manager->Initialize();
        InitializeUI(screens);

        LiveEventItems::LadderItem = [manager = _manager.get()] { return manager->CurrentSpecialItem(); };
        LiveEventItems::LadderItemPlace = [manager = _manager.get()] { return manager->CurrentSpecialItemPlace(); };
        LiveEventItems::CollectLadderItem = [manager = _manager.get()] { return manager->CollectItem(); };
        IGameManager::OnGameLost.Subscribe(this, [] { LadderManager::DropCollectedItems(); });
        IGameManager::OnGameQuit.Subscribe(this, [] { LadderManager::DropCollectedItems(); });
    }

    void Dispose() override {
        LiveEventItems::LadderItem = nullptr;
        LiveEventItems::LadderItemPlace = nullptr;
        LiveEventItems::CollectLadderItem = nullptr;
        _manager->Dispose();
        if (_button) _button->GetNode()->Destroy();
    }

private:
    static void InitializeUI(const Ref<UIManager>& screens) {
        if (!screens) return;
        if (screens->EndOfLevel)
            screens->EndOfLevel->InitializeLoseWarningInfoItem<UILadderLossWarningInfoItem>(
                std::make_shared<LadderEndOfLevelScreenViewModel>());
        if (screens->GameQuitConfirm)
            screens->GameQuitConfirm->InitializeLossInfoItem<UILadderLossWarningInfoItem>(
                std::make_shared<LadderEndOfLevelScreenViewModel>());
    }

    std::shared_ptr<LadderManager> _manager = std::make_shared<LadderManager>();
    Ref<LadderHomeButton> _button;
};

/// Whether this home visit has asked for the hunt's unlock already, after the level that was won.
bool unlockAskedThisVisit = false;

/// The unlock's bubble by the home button waits for a tap on the button, which may never come: it is shown, and the
/// answer is whether it was, without waiting for that tap, so that the visit goes on and Play is never held for it.
Task<bool> UnlockLadder() {
    const auto declined = std::make_shared<bool>(false);
    LadderManager::CheckUnlockLadder([declined](bool shown) {
        if (!shown) *declined = true;
    });
    return Task<bool>::Completed(!*declined);
}

Task<> CheckLastWonLevelForWeeklyUnlock() {
    if (IGameManager::LastWonLevelForWeeklyUnlock <= 0) co_return;
    IGameManager::LastWonLevelForWeeklyUnlock = 0;
    unlockAskedThisVisit = true;
    co_await HomeRequests::Tutorial(UnlockLadder);
}

Task<> CheckLadder() {
    const bool unlockAsked = std::exchange(unlockAskedThisVisit, false);
    LadderManager* manager = LadderServices::Manager();
    if (!manager) co_return;
    // A visit at the unlock level that no win led to, as after a restart, shows the bubble all the same.
    if (!unlockAsked) LadderManager::CheckUnlockLadder({});
    co_await manager->ExecuteHomeAnimation();
}

bool IsLadderRewardWaiting() {
    const LadderManager* manager = LadderServices::Manager();
    return manager && LadderManager::IsEnabled() && manager->HasReward();
}

/// The next hunt begins where this one ends: two hours into it, and a day before this one closes.
void ProposeHuntReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    const LadderManager* manager = LadderServices::Manager();
    if (!manager || !LadderManager::IsEnabled() || !LadderManager::IsUnlocked()) return;
    const DateTime end = manager->EndLadderDateTime();
    NotificationProcessorUtils::TryCreateEventStartOrNext(
        utcNow, PfdNotificationIDs::TreasureHuntStart, end, false, false,
        end.AddHours(LadderTunables::ResetTimeUtc(*LadderServices::Tunables())), notifications);
    if (utcNow <= end)
        NotificationProcessorUtils::TryCreateEventEnding(utcNow, PfdNotificationIDs::TreasureHuntEnding, end,
                                                         notifications);
}

void SendLevelEnd(bool won) {
    if (LadderManager* ladder = LadderServices::Manager();
        ladder && ladder->Initialized() && LadderManager::IsUnlocked())
        ladder->SendAnalyticsProgressLadder(won);
}

/// The hunt as the older version kept it in the preferences.
void MigrateLadder() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& ladder = MigrateFromPreferencesToGameStates::StateToFill<LadderEventState>();
    ladder.NumberOfLaddersJoined = Older::Int("NumberOfLaddersJoined");
    ladder.LadderCurrentItemsProgress = Older::Int("LadderCurrentItemsProgress");
    ladder.LadderCurrentRewardIndex = Older::Int("LadderCurrentRewardIndex");
    ladder.LadderCurrentSpecialItemIndex = Older::Int("LadderCurrentSpecialItemIndex");
    ladder.LastLadder = Older::Int("LastLadder");
    ladder.LadderEndDateTime = Older::DateText("LadderEndDateTime");
    ladder.TotalNumberOfSpecialItemsGetForThisLadder = Older::Int("TotalNumberOfSpecialItemsGetForThisLadder");
    ladder.IsEverythingUnlocked = Older::Flag("LadderEverythingUnlocked");
}

const FeatureRegistrar Registered({
    .Name = "Ladder",
    .Boot = [] { return std::make_shared<LadderFeature>(); },
    .States = {{.Type = StateType::Of<LadderEventState>(), .Slot = "Ladder"}},
    .LossRows = {"screens/ladder/loss_info"},
    .HomeChecks = {{"CheckLastWonLevelForWeeklyUnlock", CheckLastWonLevelForWeeklyUnlock},
                   {"CheckLadder", CheckLadder}},
    .PlayLocks = {{"Ladder", IsLadderRewardWaiting}},
    .PreferenceCopies = {{"Ladder", MigrateLadder}},
    .LevelEnded = SendLevelEnd,
    .EventNotifications = {{"Ladder", ProposeHuntReminders}},
});

} // namespace
} // namespace pitfold
