/*
 * Runs the season pass screen from its parameters to its close. The view model's animation
 * requests are bound to methods here; ActionBeforeOpen builds the rows and locks input, and
 * OpeningSequence restores what was last seen, plays the pending outcomes and unlocks input again.
 * Scroll positions are normalized, 1 at the top and 0 at the bottom. Rows pair with milestones by
 * index when refreshed and by number when looked up. The animations are coroutines that drive the
 * bar, the bank and the rows, some awaited and some left to run side by side.
 */
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/util/async/Timer.h"
#include "sdk/analytics/Analytics.h"
#include "engine/scene/Handlers.h"

namespace pitfold {
namespace {

using enum PassOutcomeType;

// One bar of the bonus bank takes 10 pass points and is worth 100 of the bank's own. A bank with
// 250 left to fill therefore has room for 2 more whole bars.
constexpr float BankPointsPerBar = 10;
constexpr int BankValuePerBar = 100;

// Stands in when no config asset is set. Being a function static it is built on first use and
// outlives the references handed out.
const UISeasonPassScreenAnimationsConfigSo& Defaults() {
    static const UISeasonPassScreenAnimationsConfigSo defaults;
    return defaults;
}

} // namespace

REGISTER_TYPE(UISeasonPassScreen);
REGISTER_HANDLER(UISeasonPassScreen, OnInfoButton);
REGISTER_HANDLER(UISeasonPassScreen, OnProgressBarButton);
REGISTER_HANDLER(UISeasonPassScreen, OnActivatePremiumButton);

void UISeasonPassScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("scrollView", scrollView);
    fields("milestonePanel", milestonePanel);
    // Fields marked Optional are tested for null before the screen uses them, and new uses need
    // the same test. uiTimer, progressBar and bonusBank are used directly and have to be bound.
    fields("firstMilestone", firstMilestone, Mark::Optional);
    fields("milestoneTemplate", milestoneTemplate);
    fields("uiTimer", uiTimer);
    fields("progressBar", progressBar);
    fields("bonusBank", bonusBank);
    fields("activateButtonAnimator", activateButtonAnimator, Mark::Optional);
    fields("lockedStagesBg", lockedStagesBg, Mark::Optional);
    fields("lockedBgParticles", lockedBgParticles, Mark::Optional);
    fields("animationsConfig", animationsConfig);
    fields("timerIcon", timerIcon, Mark::Optional);
    fields("timerText", timerText, Mark::Optional);
    fields("finishedLabel", finishedLabel, Mark::Optional);
    fields("timerLayout", timerLayout, Mark::Optional);
    fields("activateButton", activateButton, Mark::Optional);
    fields("premiumActiveLabel", premiumActiveLabel, Mark::Optional);
    fields("tutorialstepScreens", tutorialstepScreens);
}

// Gives a reference in both cases, so callers read timings without a null check. UnlockDuration
// asks for the asset itself because it has a fallback of its own.
const UISeasonPassScreenAnimationsConfigSo& UISeasonPassScreen::Config() const {
    return animationsConfig.Get() ? *animationsConfig.Get() : Defaults();
}

// Without a model in the parameters the error is logged and nothing is bound. If none was held
// from before, ActionBeforeOpen and Open then leave early on the null _viewModel.
void UISeasonPassScreen::RetrievingScreenDataFromParameters() {
    const auto viewModel =
        GetParameter<std::shared_ptr<SeasonPassViewModel>>(SeasonPassViewModel::ViewModelParameter, nullptr);
    IsScrolledToBottom = GetParameter<bool>(SeasonPassViewModel::ScrolledToBottomParameter, false);
    if (!viewModel) return SeasonPassLogger::LogScreenError("The season pass model could not be retrieved.");
    Initialize(viewModel);
}

// The model must not be null here; RetrievingScreenDataFromParameters checks it first. The timer
// row is brought up to date right away, while the rows and the bar wait for ActionBeforeOpen.
void UISeasonPassScreen::Initialize(std::shared_ptr<SeasonPassViewModel> viewModel) {
    // What the screen heard of the view model before, this one or another, ends here.
    const Owner bound = _bound.Begin();
    _viewModel = std::move(viewModel);
    // Copied because AnimateBonusBankPoints carries the count forward from one run to the next on
    // its own.
    _lastViewedPoints = _viewModel->LastViewedPoints();
    UpdateTimerView();
    // The lambdas for points, unlocks and the bank return the animation's task, so the one who
    // raises the event can wait for it. They capture this bare, and the owner they are added under
    // is what ends them when the screen closes.
    _viewModel->OnPointsAnimationRequested.Add(bound, [this](int points, SeasonPassModel::MilestoneList milestones) {
        return PlayPointsAnimation(points, milestones);
    });
    _viewModel->OnMilestonesUnlocked.Add(bound, [this](SeasonPassModel::MilestoneList milestones) {
        return AnimateMilestonesUnlock(std::move(milestones));
    });
    _viewModel->OnBankActivated.Add(bound, [this] { return OnBankActivatedAnimation(); });
    _viewModel->OnBankAddedPoints.Add(bound, [this](int points) { return AnimateBonusBankPoints(points); });
    _viewModel->PremiumPassPurchased.Subscribe(bound, this, &UISeasonPassScreen::OnPremiumPassPurchased);
}

// Sets the screen up before it is shown: events, listener, timer, bar, button, bank, then the
// rows. The bar and the bank start from last viewed figures, so that progress made since can be
// animated from there.
Task<> UISeasonPassScreen::ActionBeforeOpen() {
    OnSeasonPassScreenOpened.Raise();
    Analytics::MenuOpened("SeasonPass");
    SeasonPassLogger::LogScreen("Opening season pass screen. With Saved Model");
    if (_viewModel) SeasonPassLogger::LogScreenSavedModel(_viewModel->SavedModel());
    // The listener and the interaction provider are registered even when there is no view model,
    // and Close removes both without asking for one. Keep them above the early return.
    _listener = std::make_unique<SeasonPassListener>(this);
    SeasonPassEvents::Register(_listener.get());
    UserInteractionManager::RegisterProvider(InteractionKey, Ref<IUserInteractionProvider>(this));
    if (!_viewModel) co_return;
    uiTimer->Initialize(_viewModel->GetTimer());
    SetBar();
    SetActivateButtonState();
    bonusBank->Initialize(_viewModel);
    // Input stays off from here until OpeningSequence ends, so no tap or drag cuts into the
    // positioning and the animations.
    SetInteractionEnabled(false);
    co_await GenerateMilestones();
}

// The sequence works on the rows made by GenerateMilestones, so it waits until the base class has
// finished opening.
Task<> UISeasonPassScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    if (!_viewModel) co_return;
    co_await OpeningSequence();
}

void UISeasonPassScreen::Close() {
    UIScreenBase::Close();
    // The event system was given a raw pointer to the listener, so it is unregistered while the
    // object still exists and destroyed afterwards.
    if (_listener) SeasonPassEvents::Unregister(_listener.get());
    _listener.reset();
    UserInteractionManager::UnregisterProvider(InteractionKey);
    // The bindings end before the model is used again, so nothing raised on the bound events by
    // the save or the coin animations starts an animation on a closing screen.
    _bound.End();
    if (_viewModel) {
        _viewModel->SaveViewModelState(false);
        _viewModel->TriggerPendingCoinAnimations();
    }
    OnSeasonPassScreenClosed.Raise();
}

// A missing view model or timer counts as a finished season: icon and countdown go, and the
// finished label shows. Runs when a model is given and again when the listener hears the time-out.
void UISeasonPassScreen::UpdateTimerView() {
    const bool running = _viewModel && _viewModel->GetTimer() && !_viewModel->GetTimer()->IsTimeOut();
    if (timerIcon) timerIcon->SetActive(running);
    if (timerText) timerText->SetActive(running);
    if (finishedLabel) finishedLabel->SetActive(!running);
    if (!timerLayout) return;
    // The countdown's icon hangs out to the left of its row, and the row's inset makes room for it: pulled in while the
    // icon shows, pushed out once the finished label stands there alone.
    Edges inset = timerLayout->Padding();
    const bool iconShown = timerIcon && timerIcon->IsActiveSelf();
    // Flips the sign only if it is on the wrong side, so repeated calls change nothing. With the
    // icon shown, an inset of 24 becomes -24 and a second call leaves it; once the icon is hidden,
    // -24 becomes 24 again. Zero stays zero.
    if (iconShown ? inset.Left > 0 : inset.Left < 0) {
        inset.Left = -inset.Left;
        timerLayout->SetPadding(inset);
    }
}

void UISeasonPassScreen::SetActivateButtonState() {
    if (!_viewModel) return;
    const auto& model = *_viewModel->Model();
    // Premium is asked before expiry, so a pass that was bought and has run out still shows Active
    // and not Finished.
    const ActivateButtonState state = model.IsPremiumActive() ? ActivateButtonState::Active
                                      : model.IsExpired()     ? ActivateButtonState::Finished
                                                              : ActivateButtonState::NotActive;
    // The animator gets the enum's number, so the values in the header and the animator's
    // conditions have to change together.
    if (activateButtonAnimator) activateButtonAnimator->SetInteger("ActivateButtonState", int(state));
    // In the Finished state neither node shows: the button needs NotActive and the label needs
    // Active.
    if (activateButton) activateButton->SetActive(state == ActivateButtonState::NotActive);
    if (premiumActiveLabel) premiumActiveLabel->SetActive(state == ActivateButtonState::Active);
}

// Starts the bar at the last viewed points and milestone. The points gained since are added later
// by PlayPointsAnimation.
void UISeasonPassScreen::SetBar() {
    progressBar->Initialize(_viewModel->LastViewedPoints(), _viewModel->LastViewedMilestone(), this,
                            _viewModel->LastViewIsSeasonPassCompleted(), _viewModel->BonusBankPointsToFill());
}

// Makes or reuses the rows so that row i stands for milestones[i], the pairing that the refresh
// methods below rely on.
Task<> UISeasonPassScreen::GenerateMilestones() {
    const auto& milestones = _viewModel->Milestones();
    if (milestones.empty()) co_return;
    // Covers the longer of the two lists. With 20 rows and 25 milestones five rows are added; with
    // 30 rows and 25 milestones rows 25 to 29 are hidden and kept for a later call.
    const size_t count = std::max(milestonesUI.size(), milestones.size());
    for (size_t i = 0; i < count; ++i) {
        if (i < milestones.size()) {
            if (i >= milestonesUI.size()) milestonesUI.push_back(milestoneTemplate.Instantiate(milestonePanel));
            milestonesUI[i]->GetNode()->SetActive(true);
            milestonesUI[i]->GetNode()->SetName(fmt::format("milestone{}", milestones[i]->Number));
            milestonesUI[i]->Initialize(milestones[i], _viewModel);
        } else {
            milestonesUI[i]->GetNode()->SetActive(false);
        }
    }
    if (firstMilestone) firstMilestone->SetActive(true);
    // Rows just made under the panel would come after the bank, so the bank is moved back to the
    // end. With 27 children that is index 26.
    bonusBank->GetNode()->SetSiblingIndex(milestonePanel->ChildCount() - 1);
    Layout::RebuildNow();
    // One frame passes after the rebuild so that the scroll to the top acts on the new content
    // size.
    co_await NextFrame();
    SetScroll(1);
}

// Milestones completed, pass completed, bank filled and premium activated count. If only other
// outcomes are pending, OpeningSequence takes its short branch and does not process them.
bool UISeasonPassScreen::HasOutcomesWorthAnimating() const {
    return std::ranges::any_of(_viewModel->PendingOutcomes(), [](const Outcome& outcome) {
        return outcome.OutcomeType == MilestonesCompleted || outcome.OutcomeType == PassCompleted ||
               outcome.OutcomeType == BonusBankFilled || outcome.OutcomeType == PremiumPathActivated;
    });
}

// Goes from old to new: the rows first take the states saved at the last view, the scroll is
// placed, the pending outcomes play, and the current milestone states are applied last. Reversing
// this would show the result before its animation.
Task<> UISeasonPassScreen::OpeningSequence() {
    const auto& milestones = _viewModel->Milestones();
    for (size_t i = 0; i < milestones.size() && i < milestonesUI.size(); ++i) milestonesUI[i]->Initialize(milestones[i], _viewModel);
    for (const auto& widget : milestonesUI) {
        // Surplus rows that GenerateMilestones has hidden, and rows with no milestone, are left as
        // they are.
        if (!widget->GetNode()->IsActiveSelf() || !widget->MilestoneData()) continue;
        // A row with nothing saved keeps the Upcoming state and the Default rewards that its
        // Initialize has just given it.
        if (const std::optional<SavedMilestoneState> saved = _viewModel->TryGetSavedState(int(widget->MilestoneData()->Number))) {
            widget->SetState(saved->State);
            widget->FreeReward()->ForceSetState(saved->FreeState);
            widget->PremiumReward()->ForceSetState(saved->PremiumState);
        }
    }
    SetActivateButtonState();
    // The background is sized from row positions, so the layout gets a frame to settle first.
    co_await NextFrame();
    SizeLockedStagesBackground();

    // With nothing to play the view jumps into place and input opens at once. A completed pass
    // goes to the vault, the bottom flag comes second, and otherwise the last viewed milestone is
    // centred.
    if (!HasOutcomesWorthAnimating()) {
        if (_viewModel->SavedModel().IsSeasonPassCompleted)
            PositionOnBonusVault();
        else if (IsScrolledToBottom)
            SetScroll(0);
        else
            co_await CenterLastViewedMilestone(true);
        RefreshMilestoneStatesFromModel();
        SetInteractionEnabled(true);
        co_return;
    }
    if (_viewModel->SavedModel().IsSeasonPassCompleted)
        PositionOnBonusVault();
    else if (!IsScrolledToBottom)
        co_await CenterLastViewedMilestone(true);
    _viewModel->SavedModel().IsFirstTimeOpeningInSession = false;
    // Set after the vault position, so on this branch the bottom flag wins over a completed pass.
    if (IsScrolledToBottom) SetScroll(0);
    co_await NextFrame();
    co_await _viewModel->ProcessPendingOutcomes();
    RefreshMilestoneStatesFromModel();
    // Input comes back only after the outcomes have played and the rows match the model.
    SetInteractionEnabled(true);
}

// Sets the rows' own state and leaves the reward cells alone. The double bound allows for rows and
// milestones differing in number.
void UISeasonPassScreen::RefreshMilestoneStatesFromModel() {
    const auto& milestones = _viewModel->Milestones();
    for (size_t i = 0; i < milestones.size() && i < milestonesUI.size(); ++i)
        milestonesUI[i]->SetState(_viewModel->DetermineMilestoneState(*milestones[i]));
}

// A saved state wins where there is one; other rows have their cells read the reward from the view
// model's milestones through ForceRewardState.
void UISeasonPassScreen::RefreshRewardStatesWithCurrentData() {
    const auto& milestones = _viewModel->Milestones();
    for (size_t i = 0; i < milestones.size() && i < milestonesUI.size(); ++i) {
        if (const auto saved = _viewModel->TryGetSavedState(int(milestones[i]->Number))) {
            milestonesUI[i]->FreeReward()->ForceSetState(saved->FreeState);
            milestonesUI[i]->PremiumReward()->ForceSetState(saved->PremiumState);
        } else {
            milestonesUI[i]->ForceRewardState();
        }
    }
}

// Measures from the panel's top edge to the element's centre in the panel's own space, so the
// result does not depend on the scroll. A top at 0 and a centre at -450 give 450.
float UISeasonPassScreen::DistanceFromTop(Ref<Node> element) const {
    const Ref<RectTransform> panel = RectTransform::Of(milestonePanel);
    const Rect inPanel = RectTransform::Of(element)->RectIn(milestonePanel);
    return std::abs(panel->LocalRect().Max().y - inPanel.Center().y);
}

// Finds the scroll value that brings the element's centre to the middle of the viewport. With a
// panel of 3000 and a viewport of 1000, an element 1500 down gives 1 - (1500 - 500) / 2000 = 0.5.
// One 300 down gives 1.1, clamped to 1, because the list cannot go above its top.
float UISeasonPassScreen::NormalizedPositionOf(Ref<Node> element) const {
    if (!element || !scrollView || !scrollView->Viewport()) return 1;
    // Rows may have been added or resized since the last layout pass, and the measurements below
    // need current sizes.
    Layout::RebuildNow();
    const float d = DistanceFromTop(element);
    const float panelHeight = RectTransform::Of(milestonePanel)->Height();
    const float viewport = scrollView->Viewport()->Height();
    // Content that fits has nowhere to scroll, and this return also keeps the divisor below above
    // zero.
    if (panelHeight <= viewport) return 1;
    return std::clamp(1 - (d - viewport / 2) / (panelHeight - viewport), 0.0f, 1.0f);
}

float UISeasonPassScreen::ScrollPosition() const {
    return scrollView ? scrollView->VerticalPosition() : 1;
}

void UISeasonPassScreen::SetScroll(float position) {
    if (scrollView) scrollView->SetVerticalPosition(position);
}

// Sizes the locked background from the highest unlocked milestone. If none is unlocked, highest
// stays -1 and the height is left alone.
void UISeasonPassScreen::SizeLockedStagesBackground() {
    if (!lockedStagesBg) return;
    int highest = -1;
    for (const auto& [number, state] : _viewModel->MilestoneStates())
        if (state.State == UIMilestoneState::Unlocked) highest = std::max(highest, number);
    const auto& milestones = _viewModel->Milestones();
    // The number doubles as an index, which holds while milestone n stands at place n in the list.
    if (highest < 0 || size_t(highest) >= milestones.size()) return;
    const Ref<UISeasonPassScreenMilestone> widget = FindMilestoneUI(milestones[size_t(highest)]);
    if (!widget) return;
    const float panelHeight = RectTransform::Of(milestonePanel)->Height();
    // Takes what lies below the row's centre, less the header and the offset. A panel of 3000 with
    // the row at 1200, the header's 200 and an offset of 50 gives 1550; the floor of 0 covers rows
    // near the end. AnimateMilestonesUnlock uses the same formula, so change both together.
    RectTransform::Of(lockedStagesBg)
        ->SetHeight(std::max(panelHeight - DistanceFromTop(widget->GetNode()) - HeaderHeight - Config().visualOffset, 0.0f));
}

// Starts from wherever the list stands now. A duration of zero or less is a plain jump, which
// CenterBonusBankOnView uses for its instant case.
Task<> UISeasonPassScreen::EaseScroll(float to, float duration, Ease ease) {
    const float from = ScrollPosition();
    if (duration <= 0) {
        SetScroll(to);
        co_return;
    }
    // The tween may outlast the screen, so its callback holds a Ref and tests it at every step.
    const Ref<UISeasonPassScreen> self(this);
    co_await Tween::Progress(this, duration, [self, from, to, ease](float progress) {
                 if (self) self->SetScroll(from + std::clamp(Eased(ease, progress), 0.0f, 1.0f) * (to - from));
             })
        .Ease(ease)
        .Unscaled();
    // Lands exactly on the target, whatever value the last step of the tween gave.
    SetScroll(to);
}

// The time follows the milestone's number and not the distance: number 12 falls in the middle
// bracket and uses centerScrollTimeMid.
Task<> UISeasonPassScreen::CenterMilestoneInView(Ref<UISeasonPassScreenMilestone> widget) {
    if (!widget) co_return;
    SeasonPassLogger::LogScreen("Center Milestone In View");
    co_await EaseScroll(NormalizedPositionOf(widget->GetNode()), Config().CenterScrollTime(widget->MilestoneData()->Number),
                        Config().centerScrollEase);
}

// Falls back to the current milestone when the last viewed one has no row. If neither has one, the
// scroll stays where it is.
Task<> UISeasonPassScreen::CenterLastViewedMilestone(bool instant) {
    Ref<UISeasonPassScreenMilestone> widget = FindMilestoneUI(_viewModel->LastViewedMilestone());
    if (!widget) {
        SeasonPassLogger::LogScreen("Center Last ViewedMilestone. Get Current Milestone");
        widget = FindMilestoneUI(_viewModel->CurrentMilestone());
    }
    if (!widget) {
        SeasonPassLogger::LogScreen("Center Last ViewedMilestone. Milestone is null return");
        co_return;
    }
    if (instant) {
        SetScroll(NormalizedPositionOf(widget->GetNode()));
        co_return;
    }
    co_await CenterMilestoneInView(widget);
}

void UISeasonPassScreen::PositionOnBonusVault() {
    SetScroll(NormalizedPositionOf(bonusBank->GetNode()));
}

Task<> UISeasonPassScreen::CenterBonusBankOnView(bool instant) {
    if (!scrollView || !scrollView->Viewport() || !milestonePanel) {
        SeasonPassLogger::LogScreenError("The scroll view, its viewport or the milestone panel is missing.");
        co_return;
    }
    co_await EaseScroll(NormalizedPositionOf(bonusBank->GetNode()), instant ? 0 : Config().centerScrollTimeBonusBank,
                        Config().centerScrollBonusBankEase);
}

// Position 1 is the top of the list. The ride back up shares its time and ease with the ride to
// the bonus bank.
Task<> UISeasonPassScreen::ScrollToFirstMilestone() {
    if (!scrollView || !scrollView->Viewport() || !milestonePanel) {
        SeasonPassLogger::LogScreenError("The scroll view, its viewport or the milestone panel is missing.");
        co_return;
    }
    Layout::RebuildNow();
    co_await EaseScroll(1, Config().centerScrollTimeBonusBank, Config().centerScrollBonusBankEase);
}

// Compares numbers and not pointers, so a milestone object from another list still finds its row.
// The result is empty for a null milestone or one without a row, and callers test for that.
Ref<UISeasonPassScreenMilestone> UISeasonPassScreen::FindMilestoneUI(const std::shared_ptr<SeasonPassMilestone>& milestone) const {
    if (!milestone) return {};
    for (const auto& widget : milestonesUI)
        if (widget && widget->MilestoneData() && widget->MilestoneData()->Number == milestone->Number) return widget;
    return {};
}

// With no asset a flat 10 seconds applies, whatever the count. Otherwise 4 milestones at 0.5 each
// and an offset of 1 take 3 seconds.
float UISeasonPassScreen::UnlockDuration(int count) const {
    if (!animationsConfig.Get()) return 10;
    return Config().TimePerMilestone(count) * float(count) + Config().baseTimeOffset;
}

// The result is the number of points the bar had no use for.
Task<int> UISeasonPassScreen::PlayPointsAnimation(int totalPointsAdded, SeasonPassModel::MilestoneList affectedMilestones) {
    co_return co_await progressBar->AnimateProgress(totalPointsAdded, std::move(affectedMilestones));
}

// Scrolls from the first to the last newly unlocked row and unlocks each row found as the view
// reaches it, while the locked background shrinks. Afterwards the lock appears on the milestone
// now under way and the reward cells change.
Task<> UISeasonPassScreen::AnimateMilestonesUnlock(SeasonPassModel::MilestoneList list) {
    if (list.empty()) co_return;
    const auto& model = *_viewModel->Model();
    const auto& last = list.back();
    int n = 1;
    if (list.size() > 1) {
        // The last entry is normally the milestone in progress and is not unlocked: for 4, 5, 6, 7
        // n is 3 and the new lock goes on 7. If 7 is the pass's final milestone and completed, n
        // is 4. A list of one gives 1.
        n = int(list.size()) - 1;
        if (!model.Milestones().empty() && last->Number == model.Milestones().back()->Number && last->IsCompleted()) ++n;
    }
    const Ref<UISeasonPassScreenMilestone> first = FindMilestoneUI(list.front());
    const Ref<UISeasonPassScreenMilestone> lastUnlocked = FindMilestoneUI(list[size_t(n - 1)]);
    if (!first || !lastUnlocked) co_return;
    // The old lock has to be gone before the view moves off it.
    co_await first->RemoveLock();

    const float from = NormalizedPositionOf(first->GetNode());
    const float to = NormalizedPositionOf(lastUnlocked->GetNode());
    const float panelHeight = RectTransform::Of(milestonePanel)->Height();
    const float finalHeight =
        std::max(panelHeight - DistanceFromTop(lastUnlocked->GetNode()) - HeaderHeight - Config().visualOffset, 0.0f);
    const float duration = UnlockDuration(n);
    const Ease ease = Config().scrollEase;
    if (lockedBgParticles) {
        lockedBgParticles->GetNode()->SetActive(true);
        lockedBgParticles->Play();
    }
    Tween heightTween;
    // The background runs for the same time and with the same ease as the scroll loop, so that the
    // two keep together.
    if (lockedStagesBg) {
        const Ref<RectTransform> background = RectTransform::Of(lockedStagesBg);
        heightTween = Tween::Value<float>(lockedStagesBg, background->Height(), finalHeight, duration,
                                          [background](float height) {
                                              if (background) background->SetHeight(height);
                                          })
                          .Ease(ease)
                          .Unscaled();
    }
    std::vector<bool> unlocked(size_t(n), false);
    // The scroll falls from 1 towards 0, so a row whose position is below the current one is still
    // ahead. At 0.6 a row at 0.7 is unlocked and a row at 0.5 waits. The flags keep a row from
    // being unlocked twice, and an empty position takes every row that is left.
    const auto unlockFirst = [&](std::optional<float> position) {
        for (int i = 0; i < n; ++i) {
            if (unlocked[size_t(i)]) continue;
            const Ref<UISeasonPassScreenMilestone> widget = FindMilestoneUI(list[size_t(i)]);
            if (!widget) continue;
            if (position && NormalizedPositionOf(widget->GetNode()) < *position) continue;
            widget->Unlock();
            widget->PlayUnlockParticle();
            unlocked[size_t(i)] = true;
        }
    };
    float elapsed = 0;
    // Runs frame by frame and not as a tween, because each step has to check the rows as well as
    // move the list. A duration of zero skips the loop, and the lines after it still bring
    // everything to its end state.
    while (elapsed < duration) {
        elapsed += Time::Delta();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float position = from + std::clamp(Eased(ease, t), 0.0f, 1.0f) * (to - from);
        SetScroll(position);
        unlockFirst(position);
        co_await NextFrame();
    }
    // Stopped before the final height is set, or a late step of the tween could write over it.
    if (heightTween) heightTween.Kill();
    // Catches rows the loop did not get to, so no milestone stays locked because of timing.
    unlockFirst(std::nullopt);
    SetScroll(to);
    if (lockedStagesBg) RectTransform::Of(lockedStagesBg)->SetHeight(finalHeight);
    if (lockedBgParticles) lockedBgParticles->Stop();

    if (last && !last->IsCompleted())
        if (const Ref<UISeasonPassScreenMilestone> lockWidget = FindMilestoneUI(last)) co_await lockWidget->ActivateLockWithAnimation();
    // The setting is in seconds and Delay takes milliseconds: 0.25 becomes 250.
    co_await Delay(int64_t(std::nearbyint(Config().rewardUpdateDelay * 1000)));
    for (int i = 0; i < n; ++i) {
        const Ref<UISeasonPassScreenMilestone> widget = FindMilestoneUI(list[size_t(i)]);
        if (!widget) continue;
        // The state is asked for only now, after the unlocking. Neither task is awaited, so the
        // cells of all these rows change together and not one after another.
        const auto [free, premium] = _viewModel->GetRewardCurrentStateForMilestone(list[size_t(i)]->Number);
        (void)widget->FreeReward()->SetStateAsync(free);
        (void)widget->PremiumReward()->SetStateAsync(premium);
    }
}

// The scroll to the bank and the beam run at the same time; the bank unlocks once the beam has
// finished.
Task<> UISeasonPassScreen::OnBankActivatedAnimation() {
    // The bank's first bar starts empty, and AnimateBonusBankPoints reads its starting point from
    // here.
    _lastViewedPoints = 0;
    (void)CenterBonusBankOnView(false);
    co_await progressBar->PlayParticles(bonusBank->LockTarget());
    co_await bonusBank->Unlock();
}

// Fills the bar once for every whole bank bar earned, with a bump and a beam to the vault each
// time, while the bank counts up. With 4 points on the bar and 26 new ones it fills by 6, 10 and
// 10: three bars, 300 for the bank.
Task<> UISeasonPassScreen::AnimateBonusBankPoints(int remainingPoints) {
    (void)CenterBonusBankOnView(false);
    const int current = _viewModel->SavedModel().BonusBankCurrentPoints;
    const int capacity = _viewModel->Model()->Bank.Capacity;
    int pointsLeft = remainingPoints;
    int progress = _lastViewedPoints;
    // Bounded by the points and by the room left in the bank. Points for three bars on a bank at
    // 350 of 500 give one, since 150 / 100 rounds down to 1. The outer max keeps the count from
    // going negative.
    const int fullBars = std::max(0, std::min((remainingPoints + _lastViewedPoints) / int(BankPointsPerBar),
                                              (capacity - current) / BankValuePerBar));
    const int total = fullBars * BankValuePerBar;
    int barsDone = 0;
    bool bankStarted = false;
    while (pointsLeft > 0 && barsDone < fullBars) {
        // Stops at the bar's end, so one step does not cover more than a single bar.
        const int add = std::min(pointsLeft, int(BankPointsPerBar) - progress);
        co_await progressBar->FillPointsBarAnimation(float(progress), float(progress + add), BankPointsPerBar,
                                                     progressBar->CalculateProgressBarFillTime(fullBars, true));
        pointsLeft -= add;
        progress += add;
        if (progress != int(BankPointsPerBar)) {
            progressBar->UpdateProgressBar(float(progress), BankPointsPerBar);
            continue;
        }
        co_await progressBar->PlayBumpAnimation(fullBars);
        (void)progressBar->PlayParticles(bonusBank->VaultTarget());
        // The exchange lets the bank's count start once, at the first full bar, and with the whole
        // total. It is not awaited: its duration comes from the same number of bars, so it runs
        // beside this loop.
        if (!std::exchange(bankStarted, true)) (void)bonusBank->AddPointsAnimated(total, fullBars);
        progressBar->UpdateProgressBar(0, BankPointsPerBar);
        progress = 0;
        ++barsDone;
    }
    progressBar->CheckCurrentCompleteState();
    _lastViewedPoints = progress;
}

// Refreshes what depends on premium: the button, the reward cells and the vault. The last two
// calls are the vault's state and its lock, which read the same premium flag.
void UISeasonPassScreen::OnPremiumPassPurchased() {
    SetActivateButtonState();
    RefreshRewardStatesWithCurrentData();
    bonusBank->SetState();
    bonusBank->CheckLock();
}

// The flag lives on the view model because the reward cells read it too. It changes together with
// the scroll lock, so tapping and dragging are allowed or refused as one.
void UISeasonPassScreen::SetInteractionEnabled(bool enabled) {
    if (_viewModel) _viewModel->CanUserInteract = enabled;
    if (scrollView) scrollView->Locked = !enabled;
}

// Without a view model the answer is false, so the buttons below do nothing.
bool UISeasonPassScreen::CanUserInteract() const {
    return _viewModel && _viewModel->CanUserInteract;
}

void UISeasonPassScreen::OnCloseButtonClicked() {
    if (!CanUserInteract()) return;
    // Switched off first, so a second tap while the screen closes ends at the check above.
    SetInteractionEnabled(false);
    Close();
}

void UISeasonPassScreen::OnInfoButton() {
    if (!CanUserInteract()) return;
    // Input stays locked after the event until something calls SetInteractionEnabled(true). The
    // progress bar and premium buttons work the same way.
    SetInteractionEnabled(false);
    OnSeasonPassInfoClicked.Raise();
}

void UISeasonPassScreen::OnProgressBarButton() {
    if (!CanUserInteract()) return;
    SetInteractionEnabled(false);
    OnSeasonPassProgressBarClicked.Raise();
}

void UISeasonPassScreen::OnActivatePremiumButton() {
    if (!CanUserInteract()) return;
    // An exception thrown by a subscriber is logged here and does not travel on into the button's
    // caller.
    try {
        SetInteractionEnabled(false);
        OnSeasonPassActivatePremiumClicked.Raise();
    } catch (const std::exception& error) {
        SeasonPassLogger::LogException(error);
    }
}

void UISeasonPassScreen::ShowTutorial(int stepIndex, Action onComplete) {
    if (stepIndex < 0 || size_t(stepIndex) >= tutorialstepScreens.size() || !tutorialstepScreens[size_t(stepIndex)]) {
        // A step without a popup is reported as done at once, so a tutorial that waits for the
        // callback can go on.
        if (onComplete) onComplete();
        return;
    }
    // Each hint lifts what it is about above its dimming: the first reward, the bar, the premium offer.
    Ref<Node> target;
    if (stepIndex == 0 && !milestonesUI.empty()) target = milestonesUI.front()->FreeReward()->GetNode();
    if (stepIndex == 1) target = progressBar->GetNode();
    if (stepIndex == 2) target = activateButton;
    const Ref<OnboardingPopup> popup = tutorialstepScreens[size_t(stepIndex)];
    popup->GetNode()->SetActive(true);
    popup->SetObjectsToMoveForward(target ? std::vector<Ref<Node>>{target} : std::vector<Ref<Node>>{});
    popup->Show(std::move(onComplete));
    // Placed after Show, and only when there is something to point at; with no rows, step 0 has no
    // target.
    if (target) popup->SetHandPosition(RectTransform::Of(target)->WorldCenter());
}

void UISeasonPassScreen::HideTutorial(int stepIndex, Action onComplete) {
    if (stepIndex < 0 || size_t(stepIndex) >= tutorialstepScreens.size() || !tutorialstepScreens[size_t(stepIndex)]) {
        if (onComplete) onComplete();
        return;
    }
    const Ref<OnboardingPopup> popup = tutorialstepScreens[size_t(stepIndex)];
    // The node is switched off when Hide reports back and not before, so that hiding can play out.
    // The popup is tested because it may be gone by then.
    popup->Hide([popup, onComplete] {
        if (popup) popup->GetNode()->SetActive(false);
        if (onComplete) onComplete();
    });
}

void UISeasonPassScreen::SeasonPassListener::OnRewardClaimed(const RewardSettings&) {
    if (_screen->_viewModel) _screen->_viewModel->SaveViewModelState(false);
}

// The claimed reward's cell plays its change without holding up the save that follows. A milestone
// without a row is simply not animated, and the state is saved all the same.
void UISeasonPassScreen::SeasonPassListener::OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone,
                                                            SeasonPassPathType pathType) {
    if (const Ref<UISeasonPassScreenMilestone> widget = _screen->FindMilestoneUI(milestone))
        (void)(pathType == SeasonPassPathType::Premium ? widget->PremiumReward() : widget->FreeReward())
            ->SetStateAsync(RewardState::Claimed);
    if (_screen->_viewModel) _screen->_viewModel->SaveViewModelState(false);
}

void UISeasonPassScreen::SeasonPassListener::OnTimeOut() {
    _screen->UpdateTimerView();
}

} // namespace pitfold
