#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/ui/text/Strings.h"
#include "game/config/HeldReward.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class MetaButtonAnimation;
class RectTransform;
class StrikeRushBadgeViewModel;
class TextLabel;
class UIStrikeRushScreenAnimationsConfigSo;
class UITimer;
class VisualRewardInLeaderboard;

/// The strike rush's button on the home screen: whether the player can still join, the multiplier and place of the
/// running event with its countdown or the rewards to open, or the finished event; and, when the home screen asks, the
/// gains since it was last shown: points, a checkpoint's reward (the starter's flies to the top bar), the multiplier's
/// new step and a counting place. Below the level that unlocks it, a padlock with that level.
class UIStrikeRushBadge final : public UILegacyFeatureBadge {
public:
    static inline Event<> OnStrikeRushBadgeClicked;
    /// The starter reward has landed; the controller pays it.
    static inline Event<RewardSettings> OnAnimateRewardFinished;

    /// The one of this game scene, if any.
    static Ref<UIStrikeRushBadge> Current() { return _current; }

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override {}

    void Initialize(std::shared_ptr<StrikeRushBadgeViewModel> viewModel, bool isSpecialItemX2BonusActive);
    void InitializeAsDisabled(int unlockLevel);
    void RefreshVisualState();
    Task<> ProcessAnimations();
    void Click();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Attach();
    void Detach();
    bool HasEveryElement() const;
    void ShowHiddenState();
    void ShowNotEnrolledState();
    void ShowRunningState();
    void ShowFinishedState();
    void SetMultiplier(int index);
    void SetRewardsCount(int count);
    void SetRank();
    void PlayIconState(std::string_view state);

    Task<> HandlePointsAnimationRequested(int points);
    Task<> HandleRankChangeAnimationRequested(int oldRank, int newRank);
    Task<> ChangeRankAnimation(int oldRank, int newRank, float duration);
    Task<> HandleRewardAnimation(std::vector<RewardSettings> rewards, StrikeRushSoloMilestones milestones);
    Task<> HandleMultiplierAnimationRequested(int multiplier);
    void OnRewardAnimationEventTrigger();
    void OnRewardAnimationFinished();
    void OnMultiplierAnimationEventTrigger(int multiplier);
    void AnimateRewardToHud(const RewardSettings& reward);

    Ref<Node> unlockedState;
    Ref<Node> lockedState;
    Ref<TextLabel> lockedLevelText;
    Ref<UITimer> uiTimer;
    Ref<MetaButtonAnimation> metaButtonAnimation;
    Ref<RectTransform> widgetSpawnPosition;
    Ref<Node> timerLabel;
    Ref<Node> enrollLabel;
    Ref<Node> finishedLabel;
    /// In place of an animator: one node for each of the icon's looks, "Winning", "Losing" and "Neutral".
    Ref<Node> winningIcon;
    Ref<Node> losingIcon;
    Ref<Node> neutralIcon;
    Ref<TextLabel> multiplierLabel;
    Ref<Node> notificationIndicator;
    Ref<Node> positionGo;
    Ref<TextLabel> positionLabel;
    Ref<Node> rewardsCountGo;
    Ref<TextLabel> rewardsCountLabel;
    Ref<Node> openLabel;
    Ref<Node> rewardPanel;
    Ref<VisualRewardInLeaderboard> reward;
    Ref<TextLabel> rewardUnlockedText;
    AssetRef<UIStrikeRushScreenAnimationsConfigSo> animationsConfigSo;
    LocalizedString metaUnlock;
    LocalizedString rewardUnlocked;
    LocalizedString starterReward;

    std::shared_ptr<StrikeRushBadgeViewModel> _viewModel;
    /// What the badge hears of its view model, until it is bound to another.
    OwnerSpan _binding;
    std::optional<HeldReward> _animatedReward;
    bool _isSpecialItemX2BonusActive = false;
    bool _hasPendingPointsAnimation = false;

    static inline Ref<UIStrikeRushBadge> _current;
};

} // namespace pitfold
