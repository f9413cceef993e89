// What the rest of the game needs of the battle royale: its switch, its controller, its screens, its home checks, its
// row among the loss warnings, what it does when a level is quit or won, its block of the level-end record and its
// notifications. While the switch is off no controller is made,
// and every hook here passes.
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/battleroyale/BattleRoyaleController.h"
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"
#include "game/meta/battleroyale/BattleRoyaleTunables.h"
#include "game/meta/battleroyale/ui/BattleRoyaleEndOfLevel.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/battleroyale/ui/UIBattleRoyaleBadge.h"
#include "game/save/states/GameRecordType.h"
#include "game/util/ITime.h"

#include "game/meta/battleroyale/BattleRoyaleServices.h"
namespace pitfold {
namespace {

Ref<UIBattleRoyaleBadge> Badge() {
    const auto controller = BattleRoyaleController::Current();
    return controller ? controller->Badge() : nullptr;
}

Task<> CheckBattleRoyaleBadge() {
    if (const Ref<UIBattleRoyaleBadge> badge = Badge()) co_await badge->CheckAnimations();
}

Task<> CheckBattleRoyaleAutoPopups() {
    if (const Ref<UIBattleRoyaleBadge> badge = Badge()) co_await badge->CheckAutoPopupOpensAsync();
}

Json EndOfLevelBlock() {
    const auto controller = BattleRoyaleController::Current();
    return controller ? controller->GetEndOfLevelEvent() : Json();
}

Task<> LevelQuit() {
    if (const auto controller = BattleRoyaleController::Current()) co_await controller->HandleLevelQuitAsync();
}

Task<> LevelCompleted() {
    if (const auto controller = BattleRoyaleController::Current()) co_await controller->HandleLevelCompletionAsync();
}

namespace BattleRoyaleNotificationProcessor {

/// The announcement of its next window.
bool GenerateNotifications(std::vector<Notification>& notifications) {
    const auto controller = BattleRoyaleController::Current();
    if (!controller) return false;
    const std::vector<Notification> proposed =
        controller->ScheduleNotifications(BattleRoyaleServices::Clock()->UtcNow());
    notifications.insert(notifications.end(), proposed.begin(), proposed.end());
    return !proposed.empty();
}

} // namespace BattleRoyaleNotificationProcessor

// The tunables' getter also heeds the testers' switch of the legacy feature.
bool IsSwitchedOn() {
    const auto& tunables = BattleRoyaleServices::Tunables();
    return tunables && BattleRoyaleTunables::Enabled(*tunables);
}

/// The older upload road sends the whole record, as its download reads it, but the pots that this device paid itself
/// and the run it set aside: those are this device's to keep, and a download puts them back here
/// (`KeepWhatTheDeviceHolds`).
std::string PlayerDataForm(IGameState& state) {
    auto& battleRoyale = dynamic_cast<BattleRoyaleState&>(state);
    battleRoyale.BeginNotingTheEnds();
    Json record = ToJson(battleRoyale);
    record.Remove("PotsPaidHere");
    record.Remove("RunSetAside");
    record.Remove("RunsLetGo");
    return record.Dump();
}

const FeatureRegistrar Registered({
    .Name = "BattleRoyale",
    .Boot = [] { return std::make_shared<BattleRoyaleController>(); },
    .States = {{.Type = StateType::Of<BattleRoyaleState>(),
                .OwnFile = true,
                .PlayerDataKey = BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE,
                .Record = GameRecordType::UpdateBattleRoyaleState,
                .Slot = "BattleRoyale",
                .PlayerDataForm = PlayerDataForm}},
    .Screens = {{BattleRoyaleScreenIds::Main, "screens/battleroyale/main"},
                {BattleRoyaleScreenIds::Onboarding, "screens/battleroyale/onboarding"},
                {BattleRoyaleScreenIds::Info, "screens/battleroyale/info"},
                {BattleRoyaleScreenIds::Matchmaking, "screens/battleroyale/matchmaking"},
                {BattleRoyaleScreenIds::Reward, "screens/battleroyale/reward"},
                {BattleRoyaleScreenIds::Cooldown, "screens/battleroyale/cooldown"}},
    .KillSwitch = "BATTLE_ROYALE_ENABLED",
    .KillSwitchReader = IsSwitchedOn,
    .LossRows = {"screens/battleroyale/loss_row"},
    .HomeChecks = {{"CheckBattleRoyaleBadge", CheckBattleRoyaleBadge},
                   {"CheckBattleRoyaleAutoPopups", CheckBattleRoyaleAutoPopups}},
    .LevelEndBlocks = {{"battle_royale_info", EndOfLevelBlock}},
    .LevelQuit = LevelQuit,
    .LevelCompleted = LevelCompleted,
    .PreloadPlayerData = BattleRoyaleState::SetFromBackend,
    .NotificationProcessors = {{"BattleRoyale", BattleRoyaleNotificationProcessor::GenerateNotifications}},
    .LossWarnings = {{"BattleRoyale", &typeid(UIBattleRoyaleLossWarningPopup)}},
});

} // namespace
} // namespace pitfold
