#pragma once

#include "core/time/DateTime.h"
#include "engine/anim/Tween.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Animator;
class Button;
class FlashEventManager;
class Image;
class MetaButtonAnimation;
class RectTransform;
class RewardsListView;
class Slider;
class TextLabel;
class UiParticles;
class UIAvatar;
class UIPlayerName;

/// A duel's time as minutes and seconds, the minutes not wrapped at an hour, and never below 00:00.
std::string FlashEventDuelTime(TimeSpan left);

/// The tug of war of a duel: the bar is the player's share of the points, and each side's points sit in the middle of
/// its own part of the bar.
class UIFlashEventScoreBar final : public Component {
public:
    void Describe(Fields& fields) override;

    /// 0.5 when nobody has scored.
    static float GetPlayerPercent(float player, float opponent);
    void UpdateProgressBar(float share);
    void DisplayPoints(int player, int opponent);
    /// Counts from one pair to the other; a second call stops the first where it is, without its `onComplete`.
    void PlayPointsAnimation(int player, int opponent, int targetPlayer, int targetOpponent, float duration,
                             Action onComplete);
    /// Scores with fractions are shown rounded down; the bar stands in the middle while both are about 0.
    void DisplayPoints(float player, float opponent);
    /// The opponent's points count first, the bar going to where it stands with the player's old points, then the
    /// player's. It neither stops an animation that runs nor rewrites the labels first.
    void PlayPointsAnimationFirstOpponentThenPlayer(int player, int opponent, int targetPlayer, int targetOpponent,
                                                    float duration, Action onComplete);
    float Share() const;

    Vec2 playerPointsPositionRange{0, 0.5f};
    Vec2 opponentPointsPositionRange{0.5f, 1};

private:
    void SetLabelAnchor(const Ref<RectTransform>& rect, float x);

    Ref<TextLabel> playerPointsLabel;
    Ref<RectTransform> playerPointsRect;
    Ref<TextLabel> opponentPointsLabel;
    Ref<RectTransform> opponentPointsRect;
    Ref<Slider> progressBar;
    Tween currentAnimation;
};

/// The strip of faces that spins past before the opponent is revealed.
class UIFlashEventOpponentAnimation final : public Component {
public:
    void Describe(Fields& fields) override;
    void Play(bool rewind, Action callback);

    Event<> OnAnimationEnded;

private:
    void OnEnable() override;

    Ref<RectTransform> rect;
    bool playWhenEnabled = false;
    float duration = 1.2f;
    Vec2 anchorsMinMaxStart{0, 1};
    Vec2 anchorsMinMaxEnd{10, 11};
};

/// A view of a duel: both players, the score bar and the timers. It shows what the player saw last, and animates what
/// changed since: a new opponent spins in, new points count up.
class UIFlashEventProgressionScreenBase : public Component {
public:
    void Describe(Fields& fields) override;

    static void UpdateState(FlashEventProgressionScreenState& state, const FlashEventManager& manager);
    void UpdateStateAndDisplay(FlashEventManager& manager);
    void UpdateStateAndDisplayWithAnimation(FlashEventManager& manager, Action callback);
    void IfEnabledUpdateStateAndDisplayWithAnimation(FlashEventManager& manager, Action callback);
    void UpdateStateAndDisplayWithAnimationIfEnabled(FlashEventManager& manager, Action callback);
    void UpdateTimerLabel(DateTime now);
    bool IsAnimating() const { return isAnimating; }

    virtual void DisplayState() = 0;
    virtual void SetButtonsInteractability(bool interactable) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Both faces, the opponent's from the duel's record.
    void DisplayPlayers(const FlashEventProgressionScreenState& snapshot, float opponentScale);
    void PlayOpponentReveal(Action callback);
    void PlayScoreAnimation(int player, int opponent, int targetPlayer, int targetOpponent, Action callback);

    Ref<Node> timeObject;
    Ref<TextLabel> timeLeftLabel;
    Ref<Node> timeLeftLabelGo;
    Ref<Node> finishedLabelGo;
    Ref<Node> duelTimeObject;
    Ref<TextLabel> duelTimeLeftLabel;
    Ref<Node> duelTimeLeftLabelGo;
    Ref<Node> duelFinishedLabelGo;
    Ref<UIFlashEventScoreBar> scoreBar;
    Ref<UIAvatar> playerAvatar;
    Ref<UIPlayerName> playerNickname;
    Ref<Node> opponentAvatarTransform;
    Ref<UIAvatar> opponentAvatar;
    Ref<UIAvatar> opponentAvatarAnimationAvatar;
    Ref<UIFlashEventOpponentAnimation> opponentAvatarAnimation;
    Ref<TextLabel> opponentNickname;
    Ref<Node> unknownOpponentAvatar;
    bool isAnimating = false;
};

/// One stage of the ladder: its chest and rewards, a lock until it can be played, a claim button once it is won.
class UIFlashEventStage final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSettings(int index, int stagesCount, const std::vector<RewardSettings>& rewards);
    void SetState(bool available, bool highlighted, FlashEventDuelEndStates state, bool rewardClaimed);
    void Refresh();
    void ShowRewardsBubble();
    void HideRewardsBubble();
    void OnRewardButtonClicked();
    void OnClaimButtonClicked();

    Event<Ref<UIFlashEventStage>> RewardButtonClicked;
    Event<Ref<UIFlashEventStage>> ClaimButtonClicked;
    int Index = 0;
    int StagesCount = 0;
    bool isAvailable = false;
    bool isHighlighted = false;
    FlashEventDuelEndStates endState = FlashEventDuelEndStates::None;
    bool isRewardClaimed = false;

private:
    void OnDisable() override;
    void LateUpdate() override;

    Ref<Node> highlight;
    std::vector<Ref<Node>> rewardHighlights;
    Ref<Button> rewardButton;
    Ref<RewardsListView> rewardsBubble;
    /// The same rewards, always in view.
    Ref<RewardsListView> rewardsPreview;
    Ref<Node> lockIcon;
    Ref<Node> rewardClaimedIcon;
    Ref<Node> claimButton;
    Ref<Animator> chestAnimator;
    Ref<TextLabel> titleLabel;
    std::string chestAnimation;
    std::string nextChestAnimation;
    int rewardsCount = 0;
};

/// How many points a won level gives, by try.
class UIFlashEventInfoScreen final : public Component {
public:
    void Describe(Fields& fields) override;
    void Open();
    void Close();
    bool IsOpen() const;

    Event<> Closing;

private:
    void OnEnable() override;

    Ref<Button> button;
    Ref<TextLabel> reward1try;
    Ref<TextLabel> reward2tries;
    Ref<TextLabel> reward3tries;
};

/// What a screen opened by id was asked to run once its business is over. A second opening adds its own, so that
/// no flow that waits on the screen is left waiting.
class FlashEventContinuations {
public:
    void Add(Action action) {
        if (action) _actions.push_back(std::move(action));
    }
    bool Empty() const { return _actions.empty(); }
    std::vector<Action> Take() { return std::exchange(_actions, {}); }
    void RunAll() {
        for (const Action& action : Take())
            action();
    }

private:
    std::vector<Action> _actions;
};

/// The duel view inside the progression screen; the screen draws the rest.
class UIFlashEventProgressionDuelView final : public UIFlashEventProgressionScreenBase {
public:
    void DisplayState() override;
    void SetButtonsInteractability(bool interactable) override;
    void DisplayDuel(const FlashEventProgressionScreenState& snapshot, float opponentScale);
};

/// "Zezevoz Uvav Progression": the player against the opponent, the timers, the ladder and what to do next.
class UIFlashEventProgressionScreen final : public UIScreenBase {
public:
    /// A claim's chest is open, with this screen stepped aside for it.
    static bool IsShowingClaimedChest();

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;

    void UpdateStateAndDisplayWithAnimation(FlashEventManager& manager, Action callback);
    void DisplayState();
    void SetButtonsInteractability(bool interactable);
    void OnJoinButtonClicked();
    void OnPlayButtonClicked();
    void OnContinueButtonClicked();
    void OnClaimAllButtonClicked();
    void OnInfoButtonClicked();
    void OnCloseButtonClicked() override;
    void OnRewardButtonClicked(Ref<UIFlashEventStage> stage);
    void OnClaimButtonClicked(Ref<UIFlashEventStage> stage);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;
    void OnCloseAnimationComplete() override;
    void RefreshAfterClaim(bool leaveWhenAllClaimed);
    void ShowChest(const FlashEventManager::ClaimRewardsResult& result, Action onClose);
    static Task<> ComeBackAfterClaim(std::vector<Action> continuations);

    static inline bool _chestShowing = false;
    void Show(const Ref<Node>& node, bool shown);

    Ref<UIFlashEventProgressionDuelView> duelView;
    Ref<TextLabel> descriptionLabel;
    std::vector<Ref<UIFlashEventStage>> stages;
    std::vector<Ref<TextLabel>> rewardInfos;
    Ref<Button> joinButton;
    Ref<Button> playButton;
    Ref<Button> continueButton;
    Ref<Button> claimAllButton;
    Ref<Button> closeButton;
    Ref<UIFlashEventInfoScreen> infoScreen;
    Ref<UiParticles> celebration;
    /// For developers, in development builds only.
    Ref<Node> debugTools;
    FlashEventContinuations continuationCallback;
    std::optional<PopupTimeTracker> _popupTimeTracker;
    bool _initialized = false;
};

/// "Zezevoz Uvav Onboarding": the invitation, with the ladder of the player's level, the window's time and a duel's
/// length; joining shows the rules once and hands over to the progression screen.
class UIFlashEventOnboardingScreen final : public UIScreenBase {
public:
    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;

    void Refresh();
    void UpdateTimerLabel(DateTime now);
    void OnJoinButtonClicked();
    void OnJoinWithPriceButtonClicked();
    void OnInfoButtonClicked();
    void OnCloseButtonClicked() override;
    void OnRewardButtonClicked(Ref<UIFlashEventStage> stage);

private:
    void OnEnable() override;
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;
    Task<> ActionBeforeClose() override;
    void OnCloseAnimationComplete() override;
    void OnJoined();
    static Task<> HandOver(std::vector<Action> continuations);

    Ref<TextLabel> timeLeftLabel;
    Ref<TextLabel> duelTimeLeftLabel;
    Ref<TextLabel> joinPriceLabel;
    Ref<Button> joinButton;
    Ref<Button> joinWithPriceButton;
    Ref<UIAvatar> playerAvatar;
    Ref<UIPlayerName> playerNickname;
    std::vector<Ref<UIFlashEventStage>> stages;
    Ref<UIFlashEventInfoScreen> infoPopup;
    FlashEventContinuations continuationCallback;
    bool _hasJoined = false;
    bool _handingOver = false;
    /// Waits for the info popup to close, once, before the hand-over.
    OwnerSpan _infoClosing;
    bool _initialized = false;
};

/// The flash event's button on the home screen: the time left, the duel's points on a small tug of war, a face that
/// wins or loses, and what is waiting to be claimed.
class UIFlashEventButton final : public UILegacyFeatureBadge {
public:
    static Ref<UIFlashEventButton> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;

    void InitializeStateIfNeeded();
    static void UpdateState(FlashEventButtonState& state, const FlashEventManager& manager);
    void UpdateStateAndDisplay(const FlashEventManager& manager);
    void UpdateStateAndDisplayWithAnimation(const FlashEventManager& manager, Action callback);
    void UpdateStateAndDisplayWithAnimationIfEnabled(const FlashEventManager& manager, Action callback);
    void DisplayState();
    void DisplayNotificationGo(bool show);
    void DisplayAvailableRewardsCount(int count);
    void UpdateTimerLabel(DateTime now);
    void OnValueChangedDuringAnimation(int value);
    void OnButtonClick();
    /// From 0.2 (the opponent has everything) to 0.8 (the player has), 0.5 at a tie.
    static float GaugeFill(int playerScore, int opponentScore);
    /// The badge's icon for the duel as it stands: an even score that the duel's rule counts as the player's win
    /// reads as winning, not as a tie.
    static std::string_view IconState(int playerScore, int opponentScore);
    const FlashEventButtonState& State() const { return state; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ShowGauge(int score);

    static inline Ref<UIFlashEventButton> _instance;

    Ref<Button> button;
    Ref<MetaButtonAnimation> animator;
    Ref<TextLabel> scoreLabel;
    Ref<TextLabel> timeLeftLabel;
    Ref<Node> timeLeftLabelGo;
    Ref<Node> claimLabelGo;
    Ref<Node> finishedLabelGo;
    Ref<Node> notificationGo;
    Ref<TextLabel> rewardsAvailableCountLabel;
    Ref<Node> rewardsAvailableCountGo;
    Ref<Node> progressBarObject;
    Ref<Image> progressBarImage;
    Ref<Animator> iconAnimator;
    std::vector<int> maxValues{2147483647};
    FlashEventButtonState state;
};

/// The join panel of the start-game banner.
class UIFlashEventGameStartJoinReminder final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateTimerLabel(DateTime now);

private:
    void OnEnable() override;

    Ref<TextLabel> timeLeftLabel;
    Ref<TextLabel> joinPriceLabel;
    Ref<Button> joinButton;
    Ref<Button> joinWithPriceButton;
};

/// The duel panel of the start-game banner.
class UIFlashEventGameStartParticipating final : public UIFlashEventProgressionScreenBase {
public:
    void DisplayState() override;
    void SetButtonsInteractability(bool) override {}

private:
    void OnEnable() override;
};

/// Before a level: the running duel, or an invitation to join the event or its next duel.
class UIZezevozUvavBanner final : public Component, public IBanner {
public:
    enum class Screens { None = 0, Join = 1, Participating = 2 };

    void Describe(Fields& fields) override;
    int Priority() const override { return 2; }
    bool CanShow() const override;
    Task<bool> ShowAsync(Ref<RectTransform> container) override;
    Task<> HideAsync() override;

    static Screens GetScreenToShow(const FlashEventManager& manager);
    void Refresh();
    void OnJoinButtonClicked();
    void OnJoinWithPriceButtonClicked();
    Screens Shown() const { return _shown; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Display(Screens screen);
    void SetJoinButtonsInteractable(bool interactable);

    Ref<Node> joinReminder;
    Ref<Node> participatingReminder;
    std::vector<Ref<Button>> _joinButtons;
    Screens _shown = Screens::None;
    bool _hasJoined = false;
    bool _needsToSendJoinAnalytics = false;
};

} // namespace pitfold
