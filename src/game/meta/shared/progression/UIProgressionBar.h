#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "game/meta/shared/progression/IProgressionBarMilestone.h"

namespace pitfold {

class Slider;
class TextLabel;
class UiParticles;
class UIProgressionBarAnimationsConfigSo;
class VisualRewardInLeaderboard;

/// Progress towards the next milestone as a bar, "points/required" and the milestone's reward. It shows what the player
/// last saw, and catches up when asked: filling to each milestone passed, swapping the reward with a bump, and then
/// filling to the progress of now. It never changes the feature's state.
class UIProgressionBar : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<IProgressionBarViewModel> viewModel);
    /// `affectedMilestones` start with the last viewed one. With only that one, the bar fills to `totalPointsAdded`.
    Task<> AnimateProgress(int totalPointsAdded, std::vector<ProgressionBarMilestone> affectedMilestones,
                           Action onCompleteAnimation = {});

    const std::shared_ptr<IProgressionBarViewModel>& ViewModel() const { return _viewModel; }

private:
    void SetProgress(int points, int max);
    void SetProgress(int points, int max, float fill);
    void SetRewards(const IProgressionBarMilestone& milestone);
    void SetNextRewards(const IProgressionBarMilestone& next);
    void SetCompletedAllRewards();
    void PlayRewardParticlesBurst();
    void StopRewardParticles();
    /// Completed, or claimed since.
    bool Reached(const IProgressionBarMilestone& milestone) const;
    Task<> FillPointsBarAnimation(int start, int target, int max, float duration);
    Task<> AnimateReward(Action onComplete);

    Ref<Slider> _progressBar;
    Ref<TextLabel> _progressText;
    Ref<VisualRewardInLeaderboard> _rewardWidget;
    Ref<UiParticles> _rewardParticles;
    AssetRef<Sprite> _rewardsCompletedSprite;
    AssetRef<UIProgressionBarAnimationsConfigSo> _animationsConfig;

    std::shared_ptr<IProgressionBarViewModel> _viewModel;
};

/// Points over a maximum as a fill from 0 to 1; a maximum of nothing counts as full.
float ProgressFill(float points, int max);

/// Counts from `start` to `target` over `duration`, a step each frame, ticking the fill sound at each new whole number.
/// `show` hears the whole number and the exact value of every step, while `owner` lives.
Task<> CountUpEachFrame(Owner owner, int start, int target, float duration,
                        std::function<void(int shown, float value)> show);

} // namespace pitfold
