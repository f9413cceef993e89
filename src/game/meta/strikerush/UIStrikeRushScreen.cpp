/*
 * Fills the strike rush screen from one shared view model and plays the animations that model asks
 * for. Receiving the view model binds its events; the layout is then chosen before the screen
 * shows, and the ladder, countdown, board, track and results are filled once the base screen has
 * opened. When the board reports that its scroll is ready, the screen has the view model process
 * its pending outcomes, and the bound handlers turn the resulting requests into motion. A count of
 * running animations and the view model's interaction flag together decide whether taps on the
 * info button and the track are heard. Closing drops the bindings and tweens before the view model
 * saves its state.
 */
#include "game/meta/strikerush/UIStrikeRushScreen.h"

#include "core/async/Wait.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ChestType.h"
#include "game/config/ISoundManager.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/shared/progression/UIProgressionBar.h"
#include "game/meta/shared/progression/UIRewardsTooltip.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/meta/strikerush/UIStrikeRushScreenAnimationsConfigSo.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/home/collect/UITimer.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushScreenSpritesConfigSo);
REGISTER_TYPE(UIStrikeRushScreenMultiplierBar);
REGISTER_TYPE(UIStrikeRushScreenTimer);
REGISTER_TYPE(UIStrikeRushScreenResults);
REGISTER_TYPE(UIStrikeRushScreen);
REGISTER_HANDLER(UIStrikeRushScreenMultiplierBar, OnClickMultiplier);
REGISTER_HANDLER(UIStrikeRushScreen, OnClickClose);
REGISTER_HANDLER(UIStrikeRushScreen, OnClickInfoButton);
REGISTER_HANDLER(UIStrikeRushScreen, OnClickSoloProgressionBar);
REGISTER_HANDLER(UIStrikeRushScreen, OnClickSoloProgressionClose);

// Rank indexes start at 0, so index 0 is the first place. Index 3 and above, and a negative index,
// fall to NONE.
ChestType UIStrikeRushScreenSpritesConfigSo::GetChestType(int rankIndex) const {
    switch (rankIndex) {
    case 0: return ChestType::STRIKE_RUSH_TIER_1;
    case 1: return ChestType::STRIKE_RUSH_TIER_2;
    case 2: return ChestType::STRIKE_RUSH_TIER_3;
    default: return ChestType::NONE;
    }
}

// ---- The ladder -----------------------------------------------------------------------------------------------------

void UIStrikeRushScreenMultiplierBar::Describe(Fields& fields) {
    fields("multiplierItems", multiplierItems);
    fields("activeMultiplierItem", activeMultiplierItem);
    fields("activeMultiplierText", activeMultiplierText);
    fields("multiplierPanel", multiplierPanel);
    fields("tooltipText", tooltipText);
    fields("animationsConfig", animationsConfig);
}

// Picks the step on which the highlight waits before it slides. Last viewed 1 and current 4 give
// 3, so a climb of several steps is shown as a single one. Last viewed 4 and current 0 give 4, so
// a drop starts where the player last saw the highlight. Equal levels give that same level.
int UIStrikeRushScreenMultiplierBar::GetPreviousMultiplierLevel(int lastViewed, int current) {
    if (lastViewed < current) return current - 1;
    return lastViewed;
}

// Runs when the screen opens and again after a multiplier animation, once the saved level has been
// updated. If the saved and current levels are then equal, the ladder settles on that step.
void UIStrikeRushScreenMultiplierBar::Initialize(std::shared_ptr<StrikeRushViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    // The highlight takes its place from the laid-out steps.
    Layout::RebuildNow();
    SetMultipliers(_viewModel->MultiplierValues(),
                   GetPreviousMultiplierLevel(_viewModel->SavedModel()->LastViewedMultiplier,
                                              _viewModel->Model()->ClampedMultiplierIndex()));
}

// Widget i shows value i. With five widgets and the values 1, 2 and 3, the first three read x1, x2
// and x3 and the last two are hidden.
void UIStrikeRushScreenMultiplierBar::SetMultipliers(const std::vector<int>& values, int currentIndex) {
    // A ladder longer than the widgets shows the steps that fit.
    for (size_t i = 0; i < multiplierItems.size(); ++i) {
        // An unset entry is skipped without shifting the ones after it, so widget and value
        // indexes stay paired.
        if (!multiplierItems[i]) continue;
        multiplierItems[i]->GetNode()->SetActive(i < values.size());
        if (i < values.size()) multiplierItems[i]->SetPlainText(fmt::format("x{}", values[i]));
    }
    // Must come before the clamp: with no values its upper bound would be -1, below its lower
    // bound of 0, which std::clamp does not allow.
    if (values.empty()) return;
    // The level can lie outside the ladder. With three values, 5 becomes 2 and -1 becomes 0; -1
    // can arise when a last viewed level below 0 meets a current level of 0.
    const int index = std::clamp(currentIndex, 0, int(values.size()) - 1);
    SetActiveMultiplier(values[size_t(index)], index);
}

// The text changes at once, while the position may follow some frames later, because the placing
// task is not awaited.
void UIStrikeRushScreenMultiplierBar::SetActiveMultiplier(int value, int index) {
    if (activeMultiplierText) activeMultiplierText->SetPlainText(fmt::format("x{}", value));
    (void)PlaceHighlight(index);
}

Task<> UIStrikeRushScreenMultiplierBar::PlaceHighlight(int index) {
    // A screen that has just opened lays its steps out over the next frames.
    constexpr int MostFrames = 10;
    // Tries once a frame and stops at the first measured position. If the step still has no size
    // after the last try, the highlight stays where it was.
    for (int frame = 0; frame < MostFrames; ++frame) {
        if (const std::optional<float> x = StepX(index)) {
            // StepX gives a value only when the highlight exists, so it needs no check of its own
            // here.
            const Ref<RectTransform> highlight = activeMultiplierItem->Get<RectTransform>();
            // Only x follows the step; the height set in the layout is kept.
            highlight->SetAnchoredPosition({*x, highlight->AnchoredPosition().y});
            co_return;
        }
        co_await NextFrame();
    }
}

// Returns nothing for an unset highlight, an index outside the widgets, an unset step, or a step
// without a size yet. Callers read that as "cannot be placed now", not as position 0.
std::optional<float> UIStrikeRushScreenMultiplierBar::StepX(int index) const {
    if (!activeMultiplierItem || index < 0 || index >= int(multiplierItems.size()) || !multiplierItems[size_t(index)])
        return std::nullopt;
    // The steps and the highlight have different parents: the step is measured in the highlight's parent, whose centre
    // is where a centred highlight stands at 0.
    const Ref<Node> parent = activeMultiplierItem->Parent();
    const Ref<RectTransform> step = multiplierItems[size_t(index)]->GetNode()->Get<RectTransform>();
    const Ref<RectTransform> frame = parent ? parent->Get<RectTransform>() : Ref<RectTransform>();
    if (!step || !frame) return std::nullopt;
    const Rect placed = step->RectIn(parent);
    // A step without width has not been laid out. Using its centre would put the highlight in a
    // wrong place, whereas returning nothing lets PlaceHighlight try again on the next frame.
    if (placed.width <= 0) return std::nullopt;
    // Turns a position in the parent's coordinates into an offset from the parent's centre. A step
    // centred at 150 in a parent whose own centre is at 100 gives 50.
    return placed.Center().x - frame->LocalRect().Center().x;
}

// Waits, plays the sound, slides the highlight to the step, then changes its text. The caller must
// update LastViewedMultiplier after this ends and not before, since the choice of sound compares
// against the old value.
Task<> UIStrikeRushScreenMultiplierBar::AnimateProgress(int multiplier) {
    co_await NextFrame();
    // The configured delay is multiplied by 1000 before it is passed on, so 0.5 becomes 500.
    co_await Delay(int64_t(animationsConfig->DelayBeforeAnimationStarts() * 1000));
    const std::vector<int>& values = _viewModel->MultiplierValues();
    if (values.empty() || !activeMultiplierItem) co_return;
    const int index = std::clamp(multiplier, 0, int(values.size()) - 1);
    // With a last viewed level of 2, index 3 counts as a climb, while index 0 or index 2 takes the
    // reset sound.
    const bool climbs = index > _viewModel->SavedModel()->LastViewedMultiplier;
    ISoundManager::PlaySFX(climbs ? animationsConfig->multiplierUpSound : animationsConfig->multiplierResetSound);
    // When the step cannot be measured the slide is left out, but the text and a new attempt at
    // placing still follow below.
    if (const std::optional<float> x = StepX(index)) {
        const Ref<RectTransform> highlight = activeMultiplierItem->Get<RectTransform>();
        const float from = highlight->AnchoredPosition().x;
        co_await Tween::Progress(Owner(this), animationsConfig->MultiplierMovementDuration(),
                                 [highlight, from, to = *x](float t) {
                                     // The highlight is checked on each update because its node
                                     // may be gone before the tween ends. OutBack easing runs past
                                     // its target before it settles, so from 100 to 200 a t of 1.1
                                     // puts the highlight at 210 for a moment.
                                     if (highlight)
                                         highlight->SetAnchoredPosition(
                                             {from + (to - from) * t, highlight->AnchoredPosition().y});
                                 })
            .Ease(Ease::OutBack)
            .Ended();
        // The punch is not awaited, so the new text appears while it plays.
        Tween::PunchScale(activeMultiplierItem, Vec3(0.2f), 0.35f);
    }
    // The highlight carries its old text during the slide and takes the new one on arrival.
    SetActiveMultiplier(values[size_t(index)], index);
}

void UIStrikeRushScreenMultiplierBar::OnClickMultiplier() {
    TooltipProxy::ShowTooltip(multiplierPanel, tooltipText.Get());
}

// ---- The countdown --------------------------------------------------------------------------------------------------

void UIStrikeRushScreenTimer::Describe(Fields& fields) {
    fields("uiTimer", uiTimer);
    fields("timerText", timerText);
    fields("finishedLocalization", finishedLocalization);
}

// A missing countdown and one that has run out both show the finished text, so the caller need not
// tell them apart.
void UIStrikeRushScreenTimer::Initialize(std::shared_ptr<Timer> countdown) {
    if (!countdown || countdown->IsTimeOut()) return SetFinishedState();
    SetOngoingState(std::move(countdown));
}

void UIStrikeRushScreenTimer::SetOngoingState(std::shared_ptr<Timer> countdown) {
    uiTimer->Initialize(std::move(countdown));
}

void UIStrikeRushScreenTimer::OnEnable() {
    // Covers a countdown that ends while the screen is up: the text switches to the finished one
    // without another Initialize. The subscription lasts while the component is enabled, so it is
    // made anew each time it is enabled.
    uiTimer->OnTimerEnd.Subscribe(WhileEnabled(), this, &UIStrikeRushScreenTimer::SetFinishedState);
}

void UIStrikeRushScreenTimer::SetFinishedState() {
    timerText->SetText(finishedLocalization.Get());
}

// ---- The results ----------------------------------------------------------------------------------------------------

void UIStrikeRushScreenResults::Describe(Fields& fields) {
    fields("rankingText", rankingText);
    fields("rewardIcon", rewardIcon);
    fields("rewardDisplay", rewardDisplay);
    fields("noRewardDisplay", noRewardDisplay);
    fields("claimedDisplay", claimedDisplay);
    fields("soloProgressionBar", soloProgressionBar);
    fields("ctaText", ctaText);
    fields("claimLocalization", claimLocalization);
    fields("continueLocalization", continueLocalization);
    fields("spritesConfig", spritesConfig);
}

// ViewModel must be set first; without it nothing is filled.
void UIStrikeRushScreenResults::InitializeAllComponents() {
    if (!ViewModel) return;
    // An exception from one part is logged here and does not reach the screen's Open. The parts
    // after the one that threw stay as they were.
    try {
        const int rank = ViewModel->CurrentRank();
        // A negative rank means there is no place to show, so the widgets are left untouched.
        if (rank < 0) return;
        const auto& table = ViewModel->LeaderboardRewards();
        // A place past the end of the reward table gives null, which InitializeReward treats like
        // an empty list. With three entries, ranks 0 to 2 find rewards and rank 3 does not. The
        // pointer looks into the table itself and is used only during this call.
        const std::vector<RewardSettings>* rewards = rank < int(table.size()) ? &table[size_t(rank)].Rewards : nullptr;
        InitializeRank(rank);
        InitializeReward(rank, rewards);
        if (soloProgressionBar) soloProgressionBar->Initialize(ViewModel);
        InitializeCtaButton();
    } catch (const std::exception& error) {
        Log::Exception(error, "UIStrikeRushScreenResults");
    }
}

void UIStrikeRushScreenResults::InitializeRank(int rank) {
    // Ranks are counted from 0 but shown from 1, so rank 0 reads #1.
    rankingText->SetPlainText(fmt::format("#{}", rank + 1));
}

// Exactly one of the three displays ends up shown, so all are hidden first to clear what an
// earlier fill left on.
void UIStrikeRushScreenResults::InitializeReward(int rank, const std::vector<RewardSettings>* rewards) {
    rewardDisplay->SetActive(false);
    noRewardDisplay->SetActive(false);
    claimedDisplay->SetActive(false);
    // Checked before the claimed state, so a place that wins nothing shows the no-reward display
    // whether or not a claim was recorded.
    if (!rewards || rewards->empty()) return noRewardDisplay->SetActive(true);
    if (ViewModel->HasClaimedEndOfEventRewards()) return claimedDisplay->SetActive(true);
    rewardIcon->SetSprite(spritesConfig->GetRewardForIndex(rank, *rewards));
    rewardDisplay->SetActive(true);
}

void UIStrikeRushScreenResults::InitializeCtaButton() {
    ctaText->SetText(ViewModel->HasClaimedEndOfEventRewards() ? continueLocalization.Get() : claimLocalization.Get());
}

Task<> UIStrikeRushScreenResults::AnimateProgress(int progressionPoints, StrikeRushSoloMilestones affected) {
    if (!soloProgressionBar) co_return;
    co_await soloProgressionBar->AnimateProgress(progressionPoints, {affected.begin(), affected.end()});
}

// ---- The screen -----------------------------------------------------------------------------------------------------

void UIStrikeRushScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("multiplierBar", multiplierBar);
    fields("timer", timer);
    fields("soloProgressionBar", soloProgressionBar);
    fields("soloProgressionTooltip", soloProgressionTooltip);
    // May be left unset: opening and closing the track's info then switch the tooltip's own node
    // instead.
    fields("soloProgressionTooltipGo", soloProgressionTooltipGo, Mark::Optional);
    fields("skipRankChangePositionAnimation", skipRankChangePositionAnimation);
    fields("leaderboard", leaderboard);
    fields("results", results);
    fields("resultsGo", resultsGo);
    fields("resultsBarGo", resultsBarGo);
    fields("soloBarGo", soloBarGo);
    fields("resultsCtaGo", resultsCtaGo);
    fields("resultNoBarPlaceholderGo", resultNoBarPlaceholderGo);
    fields("resultBarPlaceholderGo", resultBarPlaceholderGo);
}

void UIStrikeRushScreen::RetrievingScreenDataFromParameters() {
    UIScreenBase::RetrievingScreenDataFromParameters();
    auto viewModel = GetParameter<std::shared_ptr<StrikeRushViewModel>>(StrikeRushViewModelKey);
    // Without a view model nothing is bound and ViewModel keeps the value it had; while that is
    // null, Open stops after the base screen's part.
    if (!viewModel) return StrikeRushLogger::LogScreen("Strike Rush View Model could not be retrieved.");
    Initialize(std::move(viewModel));
}

void UIStrikeRushScreen::Initialize(std::shared_ptr<StrikeRushViewModel> viewModel) {
    // The old bindings end before the view model is replaced, so the previous one can no longer
    // drive this screen. SubscribeToEvents reads ViewModel and so has to come last.
    _binding.End();
    ViewModel = std::move(viewModel);
    SubscribeToEvents();
}

Task<> UIStrikeRushScreen::ActionBeforeOpen() {
    // The layout is set before the screen opens so that it does not first appear with the wrong
    // set of nodes.
    SetLayoutState();
    OnStrikeRushScreenOpened.Raise();
    // Paired with the UnregisterProvider call in Close, which must use the same key.
    UserInteractionManager::RegisterProvider(StrikeRushProviderKey, Ref<IUserInteractionProvider>(this));
    return UIScreenBase::ActionBeforeOpen();
}

Task<> UIStrikeRushScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    if (!ViewModel) co_return;
    // A copy for this opening: HandleOnFinishAnimations clears it once used, without touching the
    // view model's own flag.
    shouldShowFtue = ViewModel->ShouldShowFtue;
    StrikeRushLogger::LogScreen("Opening Strike Rush screen");
    StrikeRushLogger::Log(*ViewModel->SavedModel());
    // ClickInfo leaves this flag off, so without the reset a screen opened again with the same
    // view model could ignore taps.
    ViewModel->CanUserInteract = true;
    StrikeRushLogger::LogScreen(fmt::format("Is event finish? {}", ViewModel->IsEventFinished()));

    InitializeMultiplier();
    InitializeTimer();
    InitializeLeaderboard();
    InitializeSoloProgressionBar();
    InitializeSoloProgressionTooltip();
    InitializeResults();
}

// This method and the other five that fill a part log a missing reference and return, so one unset
// part does not keep the rest from being filled.
void UIStrikeRushScreen::InitializeMultiplier() {
    if (!multiplierBar) return StrikeRushLogger::LogScreenError("MultiplierBar reference is null");
    multiplierBar->Initialize(ViewModel);
}

void UIStrikeRushScreen::InitializeTimer() {
    if (!timer) return StrikeRushLogger::LogScreenError("Timer reference is null");
    timer->Initialize(ViewModel->GetTimer());
}

void UIStrikeRushScreen::InitializeLeaderboard() {
    if (!leaderboard) return StrikeRushLogger::LogScreenError("Regular Leaderboard reference is null");
    leaderboard->GetNode()->SetActive(true);
    leaderboard->Initialize(ViewModel, false);
}

void UIStrikeRushScreen::InitializeSoloProgressionBar() {
    if (!soloProgressionBar) return StrikeRushLogger::LogScreenError("SoloProgressionBar reference is null");
    // The track is left unfilled when the view model has no last viewed milestone.
    if (!ViewModel->LastViewedMilestone()) return StrikeRushLogger::LogScreenError("LastViewedMilestone is null");
    soloProgressionBar->Initialize(ViewModel);
}

void UIStrikeRushScreen::InitializeSoloProgressionTooltip() {
    if (!soloProgressionTooltip) return StrikeRushLogger::LogScreenError("SoloProgressionTooltip reference is null");
    soloProgressionTooltip->Initialize(ViewModel, ViewModel->CurrentMilestoneIndex(), ViewModel->AllMilestones(),
                                       false);
}

void UIStrikeRushScreen::InitializeResults() {
    if (!results) return StrikeRushLogger::LogScreenError("Results reference is null");
    // Has to be set before the fill, which does nothing while the results have no view model.
    results->ViewModel = ViewModel;
    results->InitializeAllComponents();
}

void UIStrikeRushScreen::Close() {
    UIScreenBase::Close();
    StrikeRushLogger::LogScreen("Closing Strike Rush screen");
    // Ended before the save, so nothing the view model raises while saving comes back to this
    // screen.
    _binding.End();
    UserInteractionManager::UnregisterProvider(StrikeRushProviderKey);
    Tween::Kill(Owner(this));
    // An animation cut short may never report its end. A leftover count of 1 would make the next
    // one go to 2 and back to 1, and taps would stay off.
    _animationsInProgress = 0;
    if (ViewModel) ViewModel->SaveViewModelState();
    // Raised after the save, so listeners find the state already stored.
    OnStrikeRushScreenClosed.Raise();
}

void UIStrikeRushScreen::SubscribeToEvents() {
    if (!ViewModel) return;
    // One owner covers all the subscriptions below, so a single End drops them together.
    const Owner bound = _binding.Begin();
    ViewModel->OnPointsAnimationRequested.Listen(bound,
                                                 [this](int points) { return HandlePointsAnimationTotal(points); });
    ViewModel->OnMilestonesAnimationRequested.Listen(bound, [this](int points, StrikeRushSoloMilestones affected) {
        return HandlePointsAnimationMilestones(points, std::move(affected));
    });
    ViewModel->OnMultiplierAnimationRequested.Listen(bound,
                                                     [this](int index) { return HandleMultiplierAnimation(index); });
    ViewModel->OnLeaderboardRankChangedAnimationRequested.Listen(
        bound, [this](int rank) { return HandleLeaderboardRankChangedAnimation(rank); });
    ViewModel->OnEventFinishedAnimationRequested.Listen(bound, [this] { return HandleEventFinishedAnimation(); });
    ViewModel->OnFinishAnimations.Subscribe(bound, this, &UIStrikeRushScreen::HandleOnFinishAnimations);
    // The board's signal is what starts ProcessPendingOutcomes; without a board this screen does
    // not start it.
    if (leaderboard)
        leaderboard->OnScrollReady.Subscribe(bound, this, &UIStrikeRushScreen::HandleLeaderboardScrollReady);
}

// Runs before opening and again when the finish of the event is animated, so it must be able to
// turn an ongoing layout into a finished one.
void UIStrikeRushScreen::SetLayoutState() {
    if (!ViewModel) return;
    const auto show = [](const Ref<Node>& node, bool shown) {
        if (node) node->SetActive(shown);
    };
    if (ViewModel->Model()->IsFinished()) {
        show(resultsGo, true);
        show(resultsCtaGo, true);
        show(soloBarGo, false);
        // A pending milestone still has to be animated, so the results then keep their own track.
        // Of the two placeholders, exactly one is shown to match.
        const bool pending = ViewModel->HasMilestonePendingOutcome();
        show(resultsBarGo, pending);
        show(resultBarPlaceholderGo, pending);
        show(resultNoBarPlaceholderGo, !pending);
    } else {
        show(soloBarGo, true);
        show(resultsGo, false);
        show(resultsCtaGo, false);
        show(resultBarPlaceholderGo, false);
        show(resultNoBarPlaceholderGo, false);
    }
}

void UIStrikeRushScreen::SetInteractionEnabled(bool enabled) {
    if (ViewModel) ViewModel->CanUserInteract = enabled;
}

bool UIStrikeRushScreen::CanUserInteract() const {
    return ViewModel && ViewModel->CanUserInteract;
}

// False marks the start of an animation and true its end. Animations can overlap: two starts bring
// the count to 2, the first end leaves 1 and taps stay off, and the second reaches 0 and turns
// them on again. Each start needs its matching end.
void UIStrikeRushScreen::ToggleUserInteractionDuringAnimations(bool toggle) {
    if (!toggle) {
        ++_animationsInProgress;
        SetInteractionEnabled(false);
    } else {
        // An animation that outlives Close reports its end after the count was reset. The floor
        // keeps it at 0; at -1 the next start and end would miss the test for 0.
        _animationsInProgress = std::max(_animationsInProgress - 1, 0);
        if (_animationsInProgress == 0) SetInteractionEnabled(true);
    }
}

// A tap needs the interaction flag, while a forced call passes without it and even without a view
// model.
void UIStrikeRushScreen::ClickInfo(bool force) {
    if (ViewModel && (ViewModel->CanUserInteract || force)) {
        // Turned off before the event is raised, so a second tap does not raise it again. It stays
        // off until something such as Open or the end of an animation turns it on.
        ViewModel->CanUserInteract = false;
        OnStrikeRushInfoClicked.Raise();
    } else if (!ViewModel && force) {
        OnStrikeRushInfoClicked.Raise();
    }
}

void UIStrikeRushScreen::OnClickSoloProgressionBar() {
    if (CanUserInteract()) OpenSoloProgressionInfo();
}

void UIStrikeRushScreen::OnClickSoloProgressionClose() {
    if (CanUserInteract()) CloseSoloProgressionInfo();
}

void UIStrikeRushScreen::OpenSoloProgressionInfo() {
    if (!soloProgressionTooltip) return;
    (soloProgressionTooltipGo ? soloProgressionTooltipGo : soloProgressionTooltip->GetNode())->SetActive(true);
    soloProgressionTooltip->CenterOnMilestone();
}

void UIStrikeRushScreen::CloseSoloProgressionInfo() {
    if (!soloProgressionTooltip) return;
    (soloProgressionTooltipGo ? soloProgressionTooltipGo : soloProgressionTooltip->GetNode())->SetActive(false);
}

Task<> UIStrikeRushScreen::HandlePointsAnimationTotal(int) {
    // The points show in the board and the track, which the next requests animate.
    return {};
}

// Starts the animation and returns without waiting for it, so it may overlap with the one for the
// multiplier.
Task<> UIStrikeRushScreen::HandlePointsAnimationMilestones(int progressionPoints, StrikeRushSoloMilestones affected) {
    StrikeRushLogger::LogScreen(fmt::format("HandlePointsAnimationMilestones({})", progressionPoints));
    (void)StartPointsAnimationMilestones(progressionPoints, std::move(affected));
    return {};
}

Task<> UIStrikeRushScreen::StartPointsAnimationMilestones(int progressionPoints, StrikeRushSoloMilestones affected) {
    ToggleUserInteractionDuringAnimations(false);
    // The track in view depends on the layout: the screen's own while the event runs, the one in
    // the results after it. If neither node is active, no track is animated but the start and end
    // are still counted.
    if (soloProgressionBar && soloProgressionBar->GetNode()->IsActive())
        co_await soloProgressionBar->AnimateProgress(progressionPoints, {affected.begin(), affected.end()});
    else if (results && results->GetNode()->IsActive())
        co_await results->AnimateProgress(progressionPoints, affected);
    ToggleUserInteractionDuringAnimations(true);
}

Task<> UIStrikeRushScreen::HandleMultiplierAnimation(int multiplier) {
    StrikeRushLogger::LogScreen(fmt::format("HandleMultiplierAnimation({}", multiplier));
    (void)StartMultiplierAnimation(multiplier);
    return {};
}

Task<> UIStrikeRushScreen::StartMultiplierAnimation(int multiplier) {
    ToggleUserInteractionDuringAnimations(false);
    if (multiplierBar) {
        co_await multiplierBar->AnimateProgress(multiplier);
        // Stored only after the slide, which needs the old level to choose its sound. The
        // Initialize that follows reads the new level.
        ViewModel->SavedModel()->LastViewedMultiplier = multiplier;
        multiplierBar->Initialize(ViewModel);
    }
    ToggleUserInteractionDuringAnimations(true);
}

// Unlike the milestone and multiplier handlers, this one lasts as long as its animation, so
// awaiting its task waits for the board.
Task<> UIStrikeRushScreen::HandleLeaderboardRankChangedAnimation(int newRank) {
    if (skipRankChangePositionAnimation || !leaderboard) co_return;
    const int previous = ViewModel->SavedModel()->LastKnownLeaderboardPlayerRank;
    StrikeRushLogger::LogScreen(fmt::format("[RankChange] Animating rank change from {} to {}", previous, newRank));
    // An unchanged rank needs no movement; a saved rank of 4 and a new rank of 2 move the player
    // from 4 to 2.
    if (previous != newRank) co_await leaderboard->AnimatePlayerRankChangeFromTo(previous, newRank);
}

Task<> UIStrikeRushScreen::HandleEventFinishedAnimation() {
    StrikeRushLogger::LogScreen("HandleEventFinishedAnimation");
    // Reads the model again, so the open screen changes to the results once the model counts as
    // finished.
    SetLayoutState();
    return {};
}

void UIStrikeRushScreen::HandleOnFinishAnimations() {
    StrikeRushLogger::LogScreen(fmt::format("HandleOnFinishAnimations. Should Show Ftue {} ", shouldShowFtue));
    if (shouldShowFtue) {
        // Cleared first, so a later finish goes on to the first-place tooltip instead of opening
        // the info again.
        shouldShowFtue = false;
        // Forced because the milestone and multiplier animations are not awaited by their handlers
        // and may still be holding the interaction flag off.
        return ClickInfo(true);
    }
    CheckFirstPositionTooltip();
}

// Reads the seen flag but does not set it here; the event tells listeners that the tooltip was
// shown.
void UIStrikeRushScreen::CheckFirstPositionTooltip() {
    if (!ViewModel || ViewModel->HasSeenFirstPositionTooltip() || !leaderboard) return;
    leaderboard->ShowFirstPositionTooltip();
    OnStrikeSeeFirstPositionTooltip.Raise();
}

// The replay waits for this signal so that a rank change is not animated on a board that has yet
// to settle its scroll. The task is not awaited; its progress comes back through the bound
// handlers.
void UIStrikeRushScreen::HandleLeaderboardScrollReady() {
    if (ViewModel) (void)ViewModel->ProcessPendingOutcomes();
}

} // namespace pitfold
