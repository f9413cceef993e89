/*
 * Shows a sprite and an amount for one reward. A new list goes through RewardsListView::SetReward,
 * which comes back to this widget's own SetReward.
 */
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/RewardsForward.h"
#include "game/ui/widgets/rewards/RewardsListView.h"

namespace pitfold {

REGISTER_TYPE(VisualRewardInLeaderboard);

void VisualRewardInLeaderboard::Describe(Fields& fields) {
    fields("rewardImage", _rewardImage);
    fields("rewardText", _rewardText);
    fields("plusObject", plusObject, Mark::Optional);
}

void VisualRewardInLeaderboard::SetReward(AssetRef<Sprite> sprite, const std::string& amountText) {
    // Tested before the sprite is moved from. Without a sprite the image is switched off.
    _rewardImage->SetEnabled(bool(sprite));
    _rewardImage->SetSprite(std::move(sprite));
    _rewardText->SetText(amountText);
}

void VisualRewardInLeaderboard::AnimateAndSetNextRewards(const std::vector<RewardSettings>& nextRewards) {
    // An empty list leaves the current reward showing.
    if (!nextRewards.empty()) RewardsListView::SetReward(this, nextRewards.front());
}

} // namespace pitfold
