#pragma once

#include "game/ui/widgets/rewards/RewardsListViewBase.h"

namespace pitfold {

class CanvasGroup;
class Tween;
class VisualRewardInLeaderboard;

/// A bubble with a few reward slots, which pops up and goes again by itself.
class RewardsListView final : public RewardsListViewBase {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<RectTransform>> Containers() const override { return _rectTransforms; }
    /// Those for which there is no slot are left out.
    void SetRewards(const std::vector<RewardSettings>& rewards) override;
    /// A failure is logged, and leaves the widget as it was.
    static void SetReward(Ref<VisualRewardInLeaderboard> widget, const RewardSettings& reward);

    /// Does nothing while it shows.
    void Show(float duration = 2);
    void Hide();

private:
    Tween TransitionTo(float amount);

    Ref<CanvasGroup> _rewardsCanvasGroup;
    std::vector<Ref<VisualRewardInLeaderboard>> _visualRewards;
    std::vector<Ref<RectTransform>> _rectTransforms;
    float _transitionDuration = 0.5f;
};

} // namespace pitfold
