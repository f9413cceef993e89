// What the rest of the game needs of the strike rush: its controller for the feature manager, its saved state, its
// screens, its popup and its row in the loss warnings, its two home checks and its block of the level-end record.
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushEndOfLevel.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {
namespace {

Task<> CheckStrikeRush() {
    if (const auto controller = StrikeRushProxy::Controller()) co_await controller->OnHomeAnimationCheck();
}

Task<> CheckScreensToOpen() {
    Log::Info("[Home Animation] Striker Rush On Boarding Screen");
    if (const auto controller = StrikeRushProxy::Controller()) co_await controller->CheckScreensToOpen();
}

Json LevelEndBlock() {
    const auto controller = StrikeRushProxy::Controller();
    return StrikeRushProxy::IsFeatureEnabled() && controller ? controller->GetAnalytics() : Json();
}

const FeatureRegistrar Registered({
    .Name = "StrikeRush",
    .Factory = [] { return std::make_shared<StrikeRushController>(); },
    .States = {{.Type = StateType::Of<StrikeRushState>(),
                .OwnFile = true,
                .PlayerDataKey = StrikeRushController::USER_DATA_STRIKE_RUSH_STATE,
                .Record = GameRecordType::UpdateStrikeRushState}},
    .Screens = {{UIScreenId::StrikeRush, "screens/strikerush/main"},
                {UIScreenId::StrikeRushInfo, "screens/strikerush/info"},
                {UIScreenId::StrikeRushOnBoarding, "screens/strikerush/onboarding"},
                {UIScreenId::StrikeRushUnclaimedSoloMilestonesRewardsScreen, "screens/strikerush/unclaimed_solo"},
                {UIScreenId::StrikeRushUnclaimedLeaderboardRewardsScreen, "screens/strikerush/unclaimed_leaderboard"}},
    .LossRows = {"screens/strikerush/loss_row"},
    .HomeChecks = {{"CheckStrikeRush", CheckStrikeRush}},
    .ScreensToOpen = {{"StrikeRush", CheckScreensToOpen}},
    .LevelEndBlocks = {{"strike_rush_info", LevelEndBlock}},
    .PreloadPlayerData = StrikeRushController::PreloadData,
    .LossWarnings = {{"StrikeRush", &typeid(UIStrikeRushLossWarningPopup)}},
});

} // namespace
} // namespace pitfold
