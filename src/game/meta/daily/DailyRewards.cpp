/*
 * Plugs the daily rewards into the game through one static registrar, which names the boot object,
 * the saved state and the callbacks for screens, migration, restore and reminders. The boot object
 * owns the manager and the home button for as long as the game scene is up. The free functions
 * reach the manager through DailyRewardsServices instead, and check it for null.
 */
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsNotificationProcessor.h"
#include "game/meta/daily/DailyRewardsServices.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/daily/UIDailyRewardsPanel.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

const Prefab<DailyRewards_HomeButton> HomeButtonTemplate(std::string("screens/daily/home_button"));

/// Sets the feature up for this boot of the game scene: the rules, then the home button.
class DailyRewardsFeature final : public Object, public IBootedFeature {
public:
    // `_manager` is built by its member initializer before this body runs, and its constructor
    // makes it the shared instance if there is none. The static Initialize needs that instance,
    // and does nothing without it.
    DailyRewardsFeature() {
        DailyRewardsManager::Initialize();
        const Ref<UIManager> screens = DailyRewardsServices::Screens();
        // Without a home screen the rules still run; `_button` stays null, which Dispose allows
        // for.
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _button = HomeButtonTemplate.Instantiate();
        _button->GetNode()->SetName("DailyRewardsButton");
        screens->Home->BadgeManager()->RegisterBadge(_button, true);
        _button->UpdateView();
    }

    void Dispose() override {
        // Gives up the shared instance, which a later boot's manager takes only when it is free.
        _manager->Dispose();
        if (_button) _button->GetNode()->Destroy();
    }

private:
    std::shared_ptr<DailyRewardsManager> _manager = std::make_shared<DailyRewardsManager>();
    Ref<DailyRewards_HomeButton> _button;
};

/// The day's gift is what the notifications question asks leave to remind of.
bool WantsNotifications() {
    const DailyRewardsManager* manager = DailyRewardsServices::Manager();
    // False as well while the player is below the level at which the feature appears.
    return manager && manager->IsEnabled();
}

/// The days as the older version kept them in the preferences.
void MigrateDailyRewards() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& daily = MigrateFromPreferencesToGameStates::StateToFill<DailyRewardsState>();
    // Missing keys give the start of a cycle: day 1 of week 1, with -1 for no claim.
    daily.CurrentDayToClaim = Older::Int("CurrentDailyRewardDayToClaim", 1);
    // A day below CalendarDaysFrom is moved onto the calendar when the manager next reads the
    // state: 40, with this device's count at 42, becomes two days before today.
    daily.LastDayClaimed = Older::Int("LastDayDailyRewardClaimed", -1);
    daily.ConsecutiveDaysClaimed = Older::Int("DailyRewards_ConsecutiveDaysClaimed");
    daily.CurrentWeek = Older::Int("CurrentDailyRewardWeek", 1);
    daily.CanIncrementDailyReward = Older::Flag("CanIncrementDailyReward");
    const DailyRewardsManager* manager = DailyRewardsServices::Manager();
    // The number of days comes from the manager, so without one the flags are not copied, though
    // the values above are.
    if (!manager) return;
    // The manager keeps its flags under set 1 too; the two must agree.
    constexpr int Set = 1;
    for (int day = 1; day <= int(manager->Rewards().size()); ++day) {
        const std::string key = fmt::format("DailyReward_{}_{}_Claimed", Set, day);
        // Day 3 is read from "DailyReward_1_3_Claimed". A missing key leaves the flag as it
        // stands, and only a stored 1 counts as claimed.
        if (Preferences::HasKey(key)) daily.SetClaimed(Set, day, Preferences::GetInt(key, 0) == 1);
    }
}

/// The older upload road's key of the days, which it sends whole.
constexpr const char* PlayerDataKey = "DailyRewardsState";

std::string PlayerDataForm(IGameState& state) {
    // The cast throws on any other state, so this form belongs only with the DailyRewardsState
    // entry below.
    return ToJson(dynamic_cast<DailyRewardsState&>(state)).Dump();
}

// Puts the uploaded text back as the whole state, replacing the local one. Without the key, or
// without a state to replace, nothing changes.
void RestoreFromPlayerData(const OrderedMap<std::string, std::string>& playerData) {
    if (const auto found = playerData.find(PlayerDataKey);
        found != playerData.end() && PfdSaveGame::TryGet<DailyRewardsState>())
        PfdSaveGame::Overwrite<DailyRewardsState>(found->second);
}

bool ProposeReminder(std::vector<Notification>& notifications) {
    return DailyRewardsNotificationProcessor().GenerateNotifications(notifications);
}

// PlayerDataKey serves both the upload and RestoreFromPlayerData; changing it would leave copies
// already uploaded under the old key unread.
const FeatureRegistrar Registered({
    .Name = "DailyRewards",
    .Boot = [] { return std::make_shared<DailyRewardsFeature>(); },
    .States = {{.Type = StateType::Of<DailyRewardsState>(),
                .OwnFile = true,
                .PlayerDataKey = PlayerDataKey,
                .Record = GameRecordType::UpdateDailyRewards,
                .PlayerDataForm = PlayerDataForm}},
    .ScreensToOpen = {{"DailyRewards", UIDailyRewardsPanel::CheckDailyRewards}},
    .PlayLocks = {{"DailyRewards", UIDailyRewardsPanel::CheckLockStartButton}},
    .PreferenceCopies = {{"DailyRewards", MigrateDailyRewards}},
    .PreloadPlayerData = RestoreFromPlayerData,
    .NotificationProcessors = {{"DailyRewards", ProposeReminder}},
    .WantsNotifications = WantsNotifications,
});

} // namespace
} // namespace pitfold
