/*
 * Pays a claimed day of the cycle and picks its icon. Both kinds of day pay through Grant, which
 * goes to the resources first and then updates the home screen for lives and coins.
 */
#include "game/meta/daily/DailyRewardData.h"

#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/meta/daily/DailyRewardsServices.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/home/HomePending.h"
#include "game/ui/screens/CommonPrompts.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr const char* Source = "DailyRewards";

/// Grants one reward, and shows it at once where the home screen would hold it back for an animation.
void Grant(const RewardSettings& granted) {
    // Only the type and the quantity are carried over; any other field keeps its default.
    const RewardSettings reward{.Type = granted.Type, .Quantity = granted.Quantity};
    Require(DailyRewardsServices::Resources(), "the resources")
        ->GrantRewards(reward, Source, ResourceFlowReason::Other);
    if (reward.Type == RewardType::UnlimitedLives) {
        // A quantity of 30 takes 1800 off the pending timer.
        HomePending::PendingLivesTimer -= reward.Quantity * 60;
    } else if (reward.Type == RewardType::Coin) {
        CommonPrompts::FlyCoinsHome(reward.Quantity);
    }
}

} // namespace

AssetRef<Sprite> DailyRewardData::GetIcon() const {
    return icon;
}

AssetRef<Sprite> DailyRewardsClaimReward::GetIcon() const {
    // The day's own icon wins over the settings' sprite for the reward's type.
    if (icon) return icon;
    return IApp::Settings().GetRewardSprite(rewardSettings.Type);
}

void DailyRewardsClaimReward::OnClaimed(int, const void*) {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    Grant(rewardSettings);
}

void DailyRewards_ChestData::OnClaimed(int, const void*) {
    // Each reward is granted by itself, in order, while the vibration comes once for the whole
    // chest.
    for (const RewardSettings& reward : rewardSettings)
        Grant(reward);
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

} // namespace pitfold
