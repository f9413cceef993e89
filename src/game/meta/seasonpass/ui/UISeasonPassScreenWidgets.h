#pragma once

#include "engine/anim/Ease.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"

namespace pitfold {

class Animator;
class Button;
class Image;
class RectTransform;
class RewardIconView;
class SeasonPassViewModel;
class Slider;
class TextLabel;
class TooltipStyle;
class UISeasonPassScreen;
class UiParticles;

/// The timings of the season pass's main screen, in seconds. Counts of milestones fall in four brackets: up to 5, up
/// to 15, up to 25, and more.
class UISeasonPassScreenAnimationsConfigSo final : public Asset {
public:
    void Describe(Fields& fields) override;

    float CenterScrollTime(uint32_t milestoneNumber) const;
    float TimePerMilestone(int count) const;
    float ProgressBarTimePerMilestone(int count) const;
    float BumpStep(int count) const;
    float CalculateTotalProgressBarAnimationDuration(int count) const;

    pitfold::Ease centerScrollEase = Ease::InOutCubic;
    float centerScrollTimeLow = 0.5f;
    float centerScrollTimeMid = 0.7f;
    float centerScrollTimeHigh = 0.9f;
    float centerScrollTimeMax = 1.2f;
    pitfold::Ease centerScrollBonusBankEase = Ease::InOutCubic;
    float centerScrollTimeBonusBank = 1.2f;
    float timePerMilestoneLow = 0.85f;
    float timePerMilestoneMid = 0.6f;
    float timePerMilestoneHigh = 0.4f;
    float timePerMilestoneMax = 0.33f;
    float baseTimeOffset = 1;
    float rewardUpdateDelay = 0.5f;
    pitfold::Ease scrollEase = Ease::InOutCubic;
    float visualOffset = 10;
    float progressBarTimePartialFill = 0.4f;
    float progressBarTimePerMilestoneLow = 0.205f;
    float progressBarTimePerMilestoneMid = 0.159f;
    float progressBarTimePerMilestoneHigh = 0.142f;
    float progressBarTimePerMilestoneMax = 0.125f;
    float progressBarBumpScale = 1.2f;
    float progressBarBumpStepDurationLow = 0.257f;
    float progressBarBumpStepDurationMid = 0.2f;
    float progressBarBumpStepDurationHigh = 0.179f;
    float progressBarBumpStepDurationMax = 0.157f;
    pitfold::Ease progressBarBumpEaseOut = Ease::OutCubic;
    pitfold::Ease progressBarBumpEaseIn = Ease::InCubic;
};

/// One reward of one milestone on one path: shows it, follows its state, claims it on a tap while it is claimable,
/// and otherwise explains it in a tooltip.
class UISeasonPassScreenMilestoneReward final : public Component {
public:
    static constexpr const char* IsLockedParameter = "IsLocked";
    static constexpr const char* IsClaimableParameter = "IsClaimable";
    static constexpr const char* IsClaimedParameter = "IsClaimed";
    static constexpr const char* ShowCtaTrigger = "ShowCta";
    static constexpr const char* ShowTickTrigger = "ShowTick";
    static constexpr const char* TapParameter = "Tap";

    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<SeasonPassViewModel> viewModel, std::shared_ptr<SeasonPassMilestone> milestone,
                    SeasonPassPathType pathType);
    /// At once, for a screen that is built or restored.
    void ForceSetState(RewardState state);
    void SetState(RewardState state);
    /// With its transition.
    Task<> SetStateAsync(RewardState state);
    /// Reads the reward's state again from the model.
    void ForceCheckState();
    void OnPointerDown();
    void OnPointerClick();
    void OnClaimButtonPressed();
    void ShowRewardTooltip();
    void ShowSingleRewardsTooltip(const TooltipStyle& style);
    void ShowContainerRewardsTooltip(const RewardSettings& firstReward, const TooltipStyle& style);
    std::optional<std::string> GetSingleRewardTooltipText() const;
    void SetMainDisplay();

    RewardState CurrentState = RewardState::Default;

private:
    bool ClaimsHeld() const;
    static Task<> Claim(Ref<UISeasonPassScreenMilestoneReward> self, std::shared_ptr<SeasonPassViewModel> viewModel,
                        std::shared_ptr<SeasonPassMilestone> milestone, SeasonPassPathType pathType,
                        std::optional<RewardSettings> reward);
    void ApplyBools(RewardState state);

    Ref<Animator> animator;
    Ref<Node> rewardIconButton;
    Ref<RewardIconView> mainRewardIcon;
    /// Shown in place of a reward on the first stage's premium card, which holds the premium pass itself.
    Ref<Node> passIcon;
    Ref<Node> claimableRewardIconsParent;
    std::vector<Ref<RewardIconView>> claimableRewardIcons;
    bool premiumPath = false;

    std::shared_ptr<SeasonPassViewModel> _viewModel;
    std::shared_ptr<SeasonPassMilestone> _milestone;
    SeasonPassPathType _pathType = SeasonPassPathType::Free;
    std::shared_ptr<BasePassReward> _reward;
    std::vector<RewardSettings> _rewards;
};

/// One milestone in the list: its number, its lock and its two rewards.
class UISeasonPassScreenMilestone final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<SeasonPassMilestone> milestone, std::shared_ptr<SeasonPassViewModel> viewModel);
    void SetState(UIMilestoneState state);
    void Unlock() { SetState(UIMilestoneState::Unlocked); }
    Task<> RemoveLock();
    Task<> ActivateLockWithAnimation();
    void ForceRewardState();
    Task<> UpdateRewardState(SeasonPassPathType pathType, RewardState newState);
    void PlayUnlockParticle();
    Ref<Node> GetLockPositionForParticles() const { return particlesTargetPosition; }
    void OnStageTokenClicked();
    void OnDividerLockClicked();

    UIMilestoneState CurrentState() const { return _currentState; }
    const std::shared_ptr<SeasonPassMilestone>& MilestoneData() const { return _milestoneData; }
    Ref<UISeasonPassScreenMilestoneReward> FreeReward() const { return freeReward; }
    Ref<UISeasonPassScreenMilestoneReward> PremiumReward() const { return premiumReward; }

private:
    Ref<Animator> animator;
    std::vector<Ref<TextLabel>> milestoneIndex;
    Ref<UISeasonPassScreenMilestoneReward> freeReward;
    Ref<UISeasonPassScreenMilestoneReward> premiumReward;
    Ref<Node> particlesTargetPosition;
    Ref<Node> unlockParticles;
    Ref<Node> stageToken;
    Ref<Node> dividerLock;

    UIMilestoneState _currentState = UIMilestoneState::Upcoming;
    std::shared_ptr<SeasonPassMilestone> _milestoneData;
    std::shared_ptr<SeasonPassViewModel> _viewModel;
};

/// The bar over the list: points inside the current milestone, or toward the next fill of the bank.
class UISeasonPassScreenProgressBar final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(int currentPoints, std::shared_ptr<SeasonPassMilestone> currentMilestone,
                    Ref<UISeasonPassScreen> seasonPassScreen, bool isSeasonPassComplete, int bankMaxPointsToFill);
    void UpdateProgressBar(float currentPoints, float maxPoints);
    Task<> FillPointsBarAnimation(float startPoints, float targetPoints, float maxPoints, float duration);
    /// Plays the points over the bars of the milestones that they completed; answers the points left for the bank.
    Task<int> AnimateProgress(int totalPointsAdded, SeasonPassModel::MilestoneList affectedMilestones);
    float CalculateProgressBarFillTime(int milestoneCount, bool hasFullBars) const;
    float CalculateBumpStepDuration(int milestoneCount) const;
    Task<> PlayBumpAnimation(int milestoneCount);
    Task<> PlayParticles(Ref<Node> target);
    void CheckCurrentCompleteState();
    void CheckSavedCompleteState();
    void SetRegularState();
    void SetCompleteState();
    void SetBonusBankState();
    void SetMilestonesState();
    void OnProgressBarClicked();

private:
    void InstantiateBarParticles(float stepDuration);
    const UISeasonPassScreenAnimationsConfigSo& Config() const;

    Ref<Node> regularState;
    Ref<Node> completeState;
    Ref<Slider> progressBar;
    Ref<TextLabel> progressText;
    Ref<TextLabel> milestoneText;
    Ref<Node> milestonesGo;
    Ref<Node> bonusBankGo;
    Prefab<> beamParticles;
    Ref<Node> beamOrigin;
    Prefab<> barParticles;
    Ref<Node> barParticlesAnchor;
    AssetRef<UISeasonPassScreenAnimationsConfigSo> animationsConfig;
    Ref<Node> bumpTargetTransform;

    int _currentPoints = 0;
    int _maxPoints = 0;
    Ref<UISeasonPassScreen> _seasonPassScreen;
};

/// The vault at the end of the list: its fill, its lock and its unlock.
class UISeasonPassScreenBonusBank final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<SeasonPassViewModel> viewModel);
    void UpdateProgressBar(float currentPoints, float maxPoints);
    void SetState();
    void CheckLock();
    void OnPremiumPassPurchased();
    Task<> Unlock();
    Task<> AddPointsAnimated(int totalPoints, int numberOfBarsCompleted);
    Task<> FillPointsBarAnimation(float startPoints, float targetPoints, float maxPoints, float duration);
    Ref<Node> LockTarget() const { return lockRect; }
    Ref<Node> VaultTarget() const { return vaultRect; }

private:
    Ref<Node> lockGo;
    Ref<Animator> animator;
    Ref<Slider> fillSlider;
    Ref<TextLabel> barCountText;
    Ref<Node> lockRect;
    Ref<Node> vaultRect;
    AssetRef<UISeasonPassScreenAnimationsConfigSo> animationsConfigSo;

    std::shared_ptr<SeasonPassViewModel> _viewModel;
    int _currentCoins = 0;
};

/// The season pass's two tooltip looks: purple for the free path, golden for the premium one.
namespace SeasonPassTooltipStyles {

const TooltipStyle& Purple();
const TooltipStyle& Golden();
void RegisterStyles();
void EnsureStylesRegistered();
const TooltipStyle& GetStyleForPath(SeasonPassPathType pathType);

} // namespace SeasonPassTooltipStyles

/// The fill of a bar, 0 to 1. A bar of no points to reach is full.
float FillOf(float current, float max);

} // namespace pitfold
