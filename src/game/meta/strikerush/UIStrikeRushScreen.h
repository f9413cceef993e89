#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/shared/leaderboard/UILeaderboardAnimationsConfigSo.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushScreenEvents.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold {

class Image;
class RectTransform;
class StrikeRushViewModel;
class TextLabel;
class Timer;
class UILeaderboard;
class UIProgressionBar;
class UIRewardsTooltip;
class UIStrikeRushScreenAnimationsConfigSo;
class UITimer;

/// The places 1 to 3 of the strike rush win its three chests; the others nothing to show.
class UIStrikeRushScreenSpritesConfigSo final : public UILeaderboardChestSpritesConfigSo {
public:
    ChestType GetChestType(int rankIndex) const override;
};

/// The ladder of multipliers, with the step of now highlighted; a tap explains it.
class UIStrikeRushScreenMultiplierBar final : public Component {
public:
    void Describe(Fields& fields) override;
    void Initialize(std::shared_ptr<StrikeRushViewModel> viewModel);
    /// Slides the highlight to the step at that index.
    Task<> AnimateProgress(int multiplier);
    void OnClickMultiplier();
    /// When the last step was below the current one, the step just below it; else the one last seen.
    static int GetPreviousMultiplierLevel(int lastViewed, int current);

private:
    void SetMultipliers(const std::vector<int>& values, int currentIndex);
    void SetActiveMultiplier(int value, int index);
    /// Where the highlight stands over the step at that index; nothing before the steps are laid out.
    std::optional<float> StepX(int index) const;
    Task<> PlaceHighlight(int index);

    std::vector<Ref<TextLabel>> multiplierItems;
    Ref<Node> activeMultiplierItem;
    Ref<TextLabel> activeMultiplierText;
    Ref<RectTransform> multiplierPanel;
    LocalizedString tooltipText;
    AssetRef<UIStrikeRushScreenAnimationsConfigSo> animationsConfig;
    std::shared_ptr<StrikeRushViewModel> _viewModel;
};

/// The countdown, and what it says once the event is over.
class UIStrikeRushScreenTimer final : public Component {
public:
    void Describe(Fields& fields) override;
    void Initialize(std::shared_ptr<Timer> timer);
    void SetFinishedState();
    void SetOngoingState(std::shared_ptr<Timer> timer);

private:
    void OnEnable() override;

    Ref<UITimer> uiTimer;
    Ref<TextLabel> timerText;
    LocalizedString finishedLocalization;
};

/// Once the event is over: the final place, what it wins, and the button that claims it or goes on.
class UIStrikeRushScreenResults final : public Component {
public:
    void Describe(Fields& fields) override;
    void InitializeAllComponents();
    Task<> AnimateProgress(int progressionPoints, StrikeRushSoloMilestones affected);

    std::shared_ptr<StrikeRushViewModel> ViewModel;

private:
    void InitializeRank(int rank);
    void InitializeReward(int rank, const std::vector<RewardSettings>* rewards);
    void InitializeCtaButton();

    Ref<TextLabel> rankingText;
    Ref<Image> rewardIcon;
    Ref<Node> rewardDisplay;
    Ref<Node> noRewardDisplay;
    Ref<Node> claimedDisplay;
    Ref<UIProgressionBar> soloProgressionBar;
    Ref<TextLabel> ctaText;
    LocalizedString claimLocalization;
    LocalizedString continueLocalization;
    AssetRef<UIStrikeRushScreenSpritesConfigSo> spritesConfig;
};

/// One strike rush event in full: the ladder, the countdown, the board against the opponents, the solo track with its
/// rewards, and once it is over the results. What changed while it was shut is replayed as it opens, and what it showed
/// is remembered as it closes.
class UIStrikeRushScreen final : public UIScreenBase, public IUserInteractionProvider, public StrikeRushScreenEvents {
public:
    static constexpr const char* StrikeRushViewModelKey = "STRIKE_RUSH_VIEW_MODEL";
    static constexpr const char* StrikeRushProviderKey = "StrikeRushScreen";

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;
    void SetInteractionEnabled(bool enabled) override;
    bool CanUserInteract() const override;

    void Initialize(std::shared_ptr<StrikeRushViewModel> viewModel);
    void CheckFirstPositionTooltip();
    void OnClickClose() { Close(); }
    void OnClickInfoButton() { ClickInfo(false); }
    void OnClickSoloProgressionBar();
    void OnClickSoloProgressionClose();

    std::shared_ptr<StrikeRushViewModel> ViewModel;

protected:
    void RetrievingScreenDataFromParameters() override;
    Task<> ActionBeforeOpen() override;

private:
    void ClickInfo(bool force);
    void SubscribeToEvents();
    void SetLayoutState();
    void InitializeMultiplier();
    void InitializeTimer();
    void InitializeLeaderboard();
    void InitializeSoloProgressionBar();
    void InitializeSoloProgressionTooltip();
    void InitializeResults();
    void OpenSoloProgressionInfo();
    void CloseSoloProgressionInfo();
    void ToggleUserInteractionDuringAnimations(bool toggle);
    Task<> HandlePointsAnimationTotal(int points);
    Task<> HandlePointsAnimationMilestones(int progressionPoints, StrikeRushSoloMilestones affected);
    Task<> StartPointsAnimationMilestones(int progressionPoints, StrikeRushSoloMilestones affected);
    Task<> HandleMultiplierAnimation(int multiplier);
    Task<> StartMultiplierAnimation(int multiplier);
    Task<> HandleLeaderboardRankChangedAnimation(int newRank);
    Task<> HandleEventFinishedAnimation();
    void HandleOnFinishAnimations();
    void HandleLeaderboardScrollReady();

    /// What the screen hears of its view model and board, from being given the view model until it closes.
    OwnerSpan _binding;
    Ref<UIStrikeRushScreenMultiplierBar> multiplierBar;
    Ref<UIStrikeRushScreenTimer> timer;
    Ref<UIProgressionBar> soloProgressionBar;
    Ref<UIRewardsTooltip> soloProgressionTooltip;
    /// What shows and hides with the tooltip: its backdrop, which a tap closes.
    Ref<Node> soloProgressionTooltipGo;
    bool skipRankChangePositionAnimation = false;
    Ref<UILeaderboard> leaderboard;
    Ref<UIStrikeRushScreenResults> results;
    Ref<Node> resultsGo;
    Ref<Node> resultsBarGo;
    Ref<Node> soloBarGo;
    Ref<Node> resultsCtaGo;
    Ref<Node> resultNoBarPlaceholderGo;
    Ref<Node> resultBarPlaceholderGo;
    bool shouldShowFtue = false;
    int _animationsInProgress = 0;
};

} // namespace pitfold
