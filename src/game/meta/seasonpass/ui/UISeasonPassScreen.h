/*
 * Declares the season pass screen, the events it raises and the scene fields it works on. Other
 * code steers it through IUISeasonPassScreen and the interaction provider interface, and hears of
 * taps through the static events. The view model reaches it through handlers held by _bound, and
 * claims and the time-out through a nested listener. Fields named in Describe are bound from
 * outside, while the members after them are state built up at run time.
 */
#pragma once

#include "engine/anim/Ease.h"
#include "engine/scene/Template.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/ui/IUISeasonPassScreen.h"
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold {

class Animator;
class LayoutGroup;
class OnboardingPopup;
class ScrollView;
class SeasonPassViewModel;
class UISeasonPassScreenAnimationsConfigSo;
class UISeasonPassScreenBonusBank;
class UISeasonPassScreenMilestone;
class UISeasonPassScreenProgressBar;
class UITimer;
class UiParticles;

/// The season as a list to scroll: a milestone a row, each with its free and premium reward, and the bonus vault at the
/// end. It opens on what the player last saw, and plays the progress made since.
class UISeasonPassScreen final : public UIScreenBase, public IUISeasonPassScreen, public IUserInteractionProvider {
public:
    // Used both to register and to unregister the provider, so the two calls cannot drift apart.
    static constexpr const char* InteractionKey = "SeasonPassScreen";
    // Taken off the locked background's height wherever that is worked out.
    static constexpr float HeaderHeight = 200;

    // The numbers are handed to the animator as an integer parameter, so they are not free to
    // change.
    enum class ActivateButtonState { NotActive = 0, Active = 1, Finished = 2 };

    // Static, so a subscriber needs no instance of the screen. The screen passes nothing about
    // itself with them.
    static inline Event<> OnSeasonPassScreenOpened;
    static inline Event<> OnSeasonPassScreenClosed;
    static inline Event<> OnSeasonPassInfoClicked;
    static inline Event<> OnSeasonPassActivatePremiumClicked;
    static inline Event<> OnSeasonPassProgressBarClicked;

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;

    void ShowTutorial(int stepIndex, Action onComplete) override;
    void HideTutorial(int stepIndex, Action onComplete) override;
    Task<> CenterBonusBankOnView(bool instant) override;
    Task<> ScrollToFirstMilestone() override;
    // Both interfaces ask for such a switch; this one forwards so that there is a single place
    // that changes it.
    void ToggleUserInteraction(bool toggle) override { SetInteractionEnabled(toggle); }
    void SetInteractionEnabled(bool enabled) override;
    bool CanUserInteract() const override;

    void OnCloseButtonClicked() override;
    void OnInfoButton();
    void OnProgressBarButton();
    void OnActivatePremiumButton();

    // The progress bar is given the screen and gets to the view model through this.
    const std::shared_ptr<SeasonPassViewModel>& ViewModel() const { return _viewModel; }
    Ref<UISeasonPassScreenMilestone> FindMilestoneUI(const std::shared_ptr<SeasonPassMilestone>& milestone) const;
    const std::vector<Ref<UISeasonPassScreenMilestone>>& MilestonesUI() const { return milestonesUI; }
    float ScrollPosition() const;

private:
    class SeasonPassListener final : public SeasonPassEventListener {
    public:
        explicit SeasonPassListener(UISeasonPassScreen* screen) : _screen(screen) {}
        void OnRewardClaimed(const RewardSettings& reward) override;
        void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) override;
        void OnTimeOut() override;

    private:
        // Not owned. The screen owns the listener and drops it in Close, so the pointer stays good
        // for as long as events can arrive.
        UISeasonPassScreen* _screen;
    };

    void RetrievingScreenDataFromParameters() override;
    Task<> ActionBeforeOpen() override;
    void Initialize(std::shared_ptr<SeasonPassViewModel> viewModel);
    void UpdateTimerView();
    void SetActivateButtonState();
    void SetBar();
    Task<> GenerateMilestones();
    Task<> OpeningSequence();
    bool HasOutcomesWorthAnimating() const;
    void RefreshMilestoneStatesFromModel();
    void RefreshRewardStatesWithCurrentData();
    // The result is a scroll value from 0 to 1, while DistanceFromTop gives a length in the
    // panel's units.
    float NormalizedPositionOf(Ref<Node> element) const;
    float DistanceFromTop(Ref<Node> element) const;
    void SizeLockedStagesBackground();
    void SetScroll(float position);
    Task<> EaseScroll(float to, float duration, Ease ease);
    Task<> CenterMilestoneInView(Ref<UISeasonPassScreenMilestone> widget);
    Task<> CenterLastViewedMilestone(bool instant);
    void PositionOnBonusVault();

    Task<int> PlayPointsAnimation(int totalPointsAdded, SeasonPassModel::MilestoneList affectedMilestones);
    Task<> AnimateMilestonesUnlock(SeasonPassModel::MilestoneList unlockedMilestones);
    Task<> OnBankActivatedAnimation();
    Task<> AnimateBonusBankPoints(int remainingPoints);
    void OnPremiumPassPurchased();
    // In seconds, for the whole run of unlocked milestones and not for one.
    float UnlockDuration(int count) const;
    const UISeasonPassScreenAnimationsConfigSo& Config() const;

    Ref<ScrollView> scrollView;
    Ref<Node> milestonePanel;
    Ref<Node> firstMilestone;
    Prefab<UISeasonPassScreenMilestone> milestoneTemplate;
    Ref<UITimer> uiTimer;
    Ref<UISeasonPassScreenProgressBar> progressBar;
    Ref<UISeasonPassScreenBonusBank> bonusBank;
    Ref<Animator> activateButtonAnimator;
    Ref<Node> lockedStagesBg;
    Ref<UiParticles> lockedBgParticles;
    // Read through Config(), which supplies defaults when the asset is not set.
    AssetRef<UISeasonPassScreenAnimationsConfigSo> animationsConfig;
    Ref<Node> timerIcon;
    Ref<Node> timerText;
    Ref<Node> finishedLabel;
    Ref<LayoutGroup> timerLayout;
    Ref<Node> activateButton;
    Ref<Node> premiumActiveLabel;
    std::vector<Ref<OnboardingPopup>> tutorialstepScreens;

    std::shared_ptr<SeasonPassViewModel> _viewModel;
    /// What the screen hears of its view model, from being given it until it closes.
    OwnerSpan _bound;
    // Comes with the opening parameters and is applied by OpeningSequence.
    bool IsScrolledToBottom = false;
    // Row i belongs to milestone i. The list only grows; rows beyond the current milestones are
    // hidden and reused.
    std::vector<Ref<UISeasonPassScreenMilestone>> milestonesUI;
    // Points standing on the bar: set from the view model, zeroed when the bank is activated, and
    // moved on after each bank animation.
    int _lastViewedPoints = 0;
    // Exists from ActionBeforeOpen to Close, and has to be unregistered before it is reset.
    std::unique_ptr<SeasonPassListener> _listener;
};
ENUM_NAMES(UISeasonPassScreen::ActivateButtonState, NotActive, Active, Finished)

} // namespace pitfold
