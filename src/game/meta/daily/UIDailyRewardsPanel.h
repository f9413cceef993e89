#pragma once

#include "core/async/Task.h"
#include "engine/scene/Template.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Animator;
class Button;
class Sprite;
class DailyRewardData;
class Image;
class TextLabel;
class UiParticles;
struct RewardSettings;

/// One reward of a day: its picture, its amount, and the infinity mark of timed rewards that have one.
class RewardUI final : public Component {
public:
    void Describe(Fields& fields) override;
    /// `amongOthers`: the reward is one of a chest's.
    void SetRewardVisuals(const RewardSettings& reward, bool amongOthers = false);

private:
    Ref<Image> rewardImage;
    Ref<TextLabel> rewardText;
    Ref<Node> unlimitedIcon;
};

/// One day of the cycle: its number, what it gives, and whether it is claimed, claimable today, or yet to come. A
/// claim bursts over the day, and its reward icons rise from it and fade.
class UIDailyRewardBase final : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(std::shared_ptr<DailyRewardData> rewardData, int day);
    void Claim();
    void Refresh();
    void SetInteractable(bool interactable);

    bool IsClaimed() const;
    bool IsClaimable() const { return !IsClaimed() && Interactable; }
    /// Copies of the reward icons that rise and fade, one a little after the other.
    Task<> ShowClaimIcon();

    int Day = 1;
    bool Interactable = false;
    std::shared_ptr<DailyRewardData> RewardData;

private:
    void OnEnable() override;
    void OnRewardSet();
    void RiseAndFade(const Image& icon, float delay);

    Ref<Image> background;
    Ref<TextLabel> dayTexts;
    std::vector<Ref<RewardUI>> rewardsVisuals;
    Ref<Button> button;
    Ref<Node> claimedMark;
    Ref<Node> claimableMark;
    /// Its bool "Claimable" is on while today's day waits.
    Ref<Animator> buttonAnim;
    Ref<UiParticles> claimFx;
    std::vector<Ref<Image>> icons;
    Ref<Node> iconContainer;
    AssetRef<Sprite> claimedSprite;
    AssetRef<Sprite> notClaimedSprite;
    AssetRef<Sprite> notClaimableSprite;
    bool _isInitialized = false;
};

/// The seven days of the cycle, where today's day is claimed.
class UIDailyRewardsPanel final : public UIPopup {
public:
    static Ref<UIDailyRewardsPanel> Instance() { return _instance; }

    void Describe(Fields& fields) override;

    void Init();
    void OnCurrentRewardsStateChanged();
    Ref<UIDailyRewardBase> CurrentReward() const;
    int CurrentRewardIndex() const;
    bool CanClaimReward();
    /// Ends with true once the popup has closed.
    Task<bool> OpenAsync();
    void OnClaimedButtonClicked();

    const std::vector<Ref<UIDailyRewardBase>>& Buttons() const { return _buttons; }

    /// The home check: opens the popup when the rules say that it opens by itself.
    static Task<> CheckDailyRewards();
    static bool CheckLockStartButton();

    /// Per home screen: the popup was opened, and this visit was counted.
    static inline bool DailyRewardOpenedForThisLevel = false;
    static inline bool IncrementedDailyRewardsAutomaticReward = false;

private:
    void OnCreate() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnDestroy() override;
    void ShowCloseButtonIfDone();

    static inline Ref<UIDailyRewardsPanel> _instance;

    std::vector<Ref<UIDailyRewardBase>> _buttons;
    bool _initialized = false;
    std::optional<CompletionSource<bool>> _onClosed;
    Ref<Node> _closeButton;
    Prefab<UIDailyRewardBase> _dayTemplate;
    Prefab<UIDailyRewardBase> _lastDayTemplate;
    Ref<Node> rewardButtonsRoot;
    Ref<Node> lastDayRewardButtonRoot;
};

/// The home screen's way to the daily rewards: "CLAIM" when today's day waits, else the time until the next one.
class DailyRewards_HomeButton final : public UIMetaFeatureBadgeBase {
public:
    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void OnClickButton();
    void UpdateView();

private:
    void Start() override;

    Ref<Node> _claimCta;
    Ref<Node> _timer;
    Ref<TextLabel> _timerText;
    Ref<Node> _notification;
    Ref<Button> _button;
    Ref<Node> _unlockedView;
    /// Below the level of the daily rewards: the level at which they open.
    Ref<Node> _lockedView;
    Ref<TextLabel> _lockedLevelText;
    /// Its bool "Claimable" is on while today's gift waits, and sets the gift wobbling.
    Ref<Animator> _animator;
};

} // namespace pitfold
