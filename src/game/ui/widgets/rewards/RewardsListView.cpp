/*
 * Fills a fixed set of reward slots and shows them in a bubble that fades and scales in, then
 * hides after a delay. Whether the node is active is the only record of being shown, and it stays
 * active until the hiding transition ends. A Show during that transition is therefore ignored.
 */
#include "game/ui/widgets/rewards/RewardsListView.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/layout/Layout.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {

REGISTER_TYPE(RewardsListView);
REGISTER_HANDLER(RewardsListView, Show);

void RewardsListView::Describe(Fields& fields) {
    fields("rewardsCanvasGroup", _rewardsCanvasGroup);
    fields("visualRewards", _visualRewards);
    fields("rectTransforms", _rectTransforms);
    fields("transitionDuration", _transitionDuration);
}

void RewardsListView::SetRewards(const std::vector<RewardSettings>& rewards) {
    // Walks the slots, not the rewards, so that leftovers from a longer list are switched off.
    // With three slots and two rewards, the third slot and its plus sign go.
    for (size_t i = 0; i < _visualRewards.size(); ++i) {
        const Ref<VisualRewardInLeaderboard> slot = _visualRewards[i];
        const bool used = i < rewards.size();
        slot->SetActive(used);
        if (slot->plusObject) slot->plusObject->SetActive(used);
        if (used) SetReward(slot, rewards[i]);
    }
}

void RewardsListView::SetReward(Ref<VisualRewardInLeaderboard> widget, const RewardSettings& reward) {
    Log::Guarded([&] {
        widget->SetReward(IApp::Settings().GetRewardSprite(reward.Type),
                          RewardQuantityTextHelper::GetRewardQuantityText(reward));
    });
}

void RewardsListView::Show(float duration) {
    if (GetNode()->IsActiveSelf()) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    CancelInvoke("Hide");
    SetActive(true);
    TransitionTo(1);
    // The layout is rebuilt only once the node is active again.
    Layout::RebuildNow();
    Invoke("Hide", duration, [this] { Hide(); });
}

void RewardsListView::Hide() {
    if (GetNode()->IsActiveSelf()) TransitionTo(0).OnComplete([this] { SetActive(false); });
}

// Old tweens on both objects are killed first, so that showing and hiding do not pull against each
// other. Fade and scale last equally long, so the returned scale tween can stand for both.
Tween RewardsListView::TransitionTo(float amount) {
    Tween::Kill(_rewardsCanvasGroup);
    Tween::Kill(GetNode());
    UiTween::Fade(_rewardsCanvasGroup, amount, _transitionDuration);
    return Tween::Scale(GetNode(), amount, _transitionDuration);
}

} // namespace pitfold
