#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/HeldReward.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class Button;
class Canvas;
class Image;
class ProgressBar;
class Sprite;
class TextLabel;

/// The full-screen moment when a step pays: its reward, until the player takes it.
class LadderClaimRewardAnim final : public Component {
public:
    /// The one in the game scene; it lies there from the start.
    static Ref<LadderClaimRewardAnim> Instance() { return _instance; }
    void Describe(Fields& fields) override;

    void Init(const RewardSettings& reward);
    /// Ends once it has hidden again.
    Task<> ShowAsync();
    /// The claim button: plays the way out.
    void Hide();
    void OnEndOfHideAnim();
    void LightHaptic();

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// Home's Play hurries the step's payment to its end while it shows: it is drawn above the dim, one order above the
    /// claim's own, and below the content, which stands one higher, so that it can be pressed.
    void LiftPlay();
    void PutPlayBack();

    static inline Ref<LadderClaimRewardAnim> _instance;

    Ref<Image> rewardIcon;
    Ref<TextLabel> rewardAmount;
    Ref<Node> coins;
    Ref<Node> content;
    bool isShowing = false;
    HeldReward rewardInfos;
    std::optional<CompletionSource<bool>> _animationFinishedSource;
    /// Play's canvas while it is lifted, and what it had before.
    Ref<Canvas> _liftedPlay;
    bool _playOverrodeSorting = false;
    int _playSortingOrder = 0;
};

/// The ladder on the home screen: the time left, the bar of the step being filled and its reward. Collected items
/// fly into it, and the rewards fly out of it.
class LadderHomeButton final : public UIMetaFeatureBadgeBase {
public:
    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override { return _position; }

    Ref<Node> TreasureItemTransform() const;
    bool IsEventAvailable() const { return _isEventAvailable; }
    void SetIsEventAvailable(bool available);
    void SetAvailable(bool available);
    /// The home sequence shows the button, whatever it was.
    void ShowForHomeSequence();
    void SetTreasureItemIcon(AssetRef<Sprite> icon);
    void OnClick();
    void UpdateTimerEachSecond();
    void UpdateReward(const RewardSettings& reward);
    /// Fills the bar to `progress` over `timeToFill` seconds, ticking as the count goes up.
    void UpdateProgress(int progress, float timeToFill);
    void InstantUpdateProgress(int progress);
    void EnableAllUnlockedView();
    void SetInteractableOrNot(bool interactable);
    /// Shows what the level just won is worth, over the button, once per level of appearance.
    void ShowTreasureItemOnboarding(std::function<void(bool)> onComplete);
    void CompleteTreasureItemOnboardingIfVisible();

    Task<> StartRewardAnimationAsync();
    Task<> PlaceNewReward();
    Task<> SendRewardToFinalLocation(HeldReward reward);

private:
    void Start() override;
    void Refresh();
    void SetProgressValueForText(int value);

    MetaFeatureBadgePosition _position{.Column = ColumnType::Left, .Priority = 2};
    Ref<Node> featureLockedGo;
    Ref<TextLabel> featureLockedText;
    Ref<Node> featureUnlockedGo;
    Ref<Node> rewardIconContainer;
    Ref<Image> rewardImage;
    Ref<TextLabel> rewardAmountTmp;
    std::vector<Ref<Image>> treasureItemIconsContainer;
    Ref<Node> allUnlockedGo;
    Ref<Node> unlimitedLivesTarget;
    Ref<Node> bonusTarget;
    Ref<Node> rewardIconTarget;
    Ref<TextLabel> timerTmp;
    Ref<TextLabel> progressText;
    Ref<ProgressBar> fillProgressBar;
    Ref<Button> defaultButton;
    Ref<Node> onboarding;

    int progressValueForText = 0;
    bool everythingUnlocked = false;
    bool _isEventAvailable = false;
    bool _started = false;
    std::function<void(bool)> _onboardingDone;
};

} // namespace pitfold
