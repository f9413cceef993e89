#pragma once

#include <deque>

#include "engine/anim/Tween.h"
#include "engine/scene/Template.h"
#include "engine/ui/text/Strings.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class ProgressBar;
class RectTransform;
class TextLabel;
class UISoloEventMilestone;

/// What the event's screen draws: its state, the milestone markers, the description, the buttons and the timer, and
/// the bar's run from the score shown last to the live one. It always draws a snapshot of the entry, never the entry.
class UISoloEventScreenStyler final : public Component {
public:
    enum class DisplayStates { Basic, Available, Participating };

    void Describe(Fields& fields) override;

    DisplayStates DisplayedState() const { return _displayedState; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsClaimingRewards = false;

    void DisplayState();
    void UpdateStateAndDisplay(const SoloEventLocalState& localState);
    void UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState, Action callback);
    void SetButtonsInteractability(bool value);
    const SoloEventScreenState& ScreenState();
    void SetScreenState(SoloEventScreenState state);
    static bool ScreenStateExists();
    /// Whether the close button may be used now.
    bool CanClose() const;

private:
    struct PendingAnimation {
        SoloEventScreenState ScreenState;
        Action Callback;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RecalculateDisplayState();
    void Refresh();
    void RefreshMilestones(const std::vector<int>& points, const std::vector<std::vector<RewardSettings>>& rewards);
    void UpdateTimerLabel(DateTime now);
    void AnimateBarTo(SoloEventScreenState snapshot, Action callback, int max);
    void FinishAnimation(SoloEventScreenState snapshot, Action callback);
    std::string EndText() const;

    Ref<Button> closeButton;
    Ref<Button> joinButton;
    Ref<Button> playButton;
    Ref<Button> claimButton;
    Ref<TextLabel> timerLabel;
    Ref<TextLabel> descriptionLabel;
    Ref<TextLabel> scoreLabel;
    Ref<Node> loadingScreen;
    Ref<Node> contentsContainer;
    Ref<ProgressBar> progressBar;
    Ref<RectTransform> milestonesContainer;
    Prefab<UISoloEventMilestone> milestoneTemplate;
    LocalizedString descriptionOnboardingLocalizationString;
    LocalizedString descriptionBeforeReachingFirstMilestoneLocalizationString;
    LocalizedString descriptionDefaultLocalizationString;
    LocalizedString descriptionRewardAvailableLocalizationString;
    LocalizedString descriptionAllRewardsClaimedLocalizationString;
    LocalizedString descriptionEventEndedLocalizationString;
    LocalizedString finishedLocalizationString;
    LocalizedString completedLocalizationString;

    DisplayStates _displayedState = DisplayStates::Basic;
    bool _isAnimating = false;
    std::deque<PendingAnimation> pendingAnimations;
    SoloEventScreenState _screenState;
    bool _isScreenStateLoaded = false;
    std::optional<SoloEventScreenState> stateToSaveWhenDisabled;
    Tween _barTween;
};

/// The solo event's one popup: the offer to join, and then the milestones, their claims and the time left.
class UISoloEventScreen final : public UIScreenBase {
public:
    static constexpr const char* ScreenId = "soloEventScreen";
    static constexpr const char* ContinuationCallbackKey = "ContinuationCallback";

    void Describe(Fields& fields) override;

    static Ref<UISoloEventScreen> Instance() { return _instance; }
    /// Ends, with true, once the screen has closed and its chests have all been shown; false when it could not open.
    static Task<bool> OpenAsync();
    static void Open(Action continuationCallback);

    void UpdateStateAndDisplay(const SoloEventLocalState& localState);
    void UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState, Action callback);
    bool IsAnimating() const;
    bool IsClaimingRewards() const;
    void SetIsClaimingRewards(bool value);

    void OnJoinButtonClicked();
    void OnPlayButtonClicked();
    void OnClaimRewardButtonClicked();
    void OnCloseButtonClicked() override;
    void ShowChestAnimation();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RetrievingScreenDataFromParameters() override;
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;
    Task<> ActionAfterClose() override;
    void RunContinuation();

    Ref<UISoloEventScreenStyler> styler;
    Ref<Node> debugTools;
    std::string onboardingAnalyticsId = "SoloEvent_Onboarding";
    std::string progressionAnalyticsId = "SoloEvent_Progression";
    LocalizedString chestTitle;

    bool _needsToSendJoinAnalytics = false;
    bool _hasJoined = false;
    std::optional<PopupTimeTracker> _popupTimeTracker;
    Action continuationCallback;
    std::deque<SoloEventMilestoneRewards> pendingRewardsToGrant;

    static inline Ref<UISoloEventScreen> _instance;
};

} // namespace pitfold
