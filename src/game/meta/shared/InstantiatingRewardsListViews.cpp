/*
 * Supplies two concrete reward lists for the instantiating base, which differ in the view they
 * make and in how a reward is put into it, and registers both.
 */
#include "game/meta/shared/InstantiatingRewardsListViewBase.h"
#include "game/meta/shared/RewardIconView.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {

class InstantiatingRewardsListView_VisualRewardInLeaderboard
    : public InstantiatingRewardsListViewBase<VisualRewardInLeaderboard> {
    void SetReward(Ref<VisualRewardInLeaderboard> item, const RewardSettings& reward) override {
        // Filling is left to `RewardsListView`, so a change to its `SetReward` shows in this list
        // too.
        RewardsListView::SetReward(item, reward);
    }
};

class InstantiatingRewardIconView : public InstantiatingRewardsListViewBase<RewardIconView> {
    void SetReward(Ref<RewardIconView> item, const RewardSettings& reward) override { item->SetReward(reward); }
};

REGISTER_TYPE(InstantiatingRewardsListView_VisualRewardInLeaderboard);
REGISTER_TYPE(InstantiatingRewardIconView);

} // namespace pitfold
