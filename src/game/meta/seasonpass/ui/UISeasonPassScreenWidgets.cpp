/*
 * Supplies the parts of the season pass screen: timings, reward cells, milestone rows, the
 * progress bar, the bonus vault and the tooltip styles. A row passes the view model on to its two
 * cells, while the bar is given the screen and reaches the view model through it. Parts are first
 * set to the saved state and then animated to the current one, with Force methods that snap and
 * tasks that can be awaited. A tap on a cell ends in the premium offer, a claim or a tooltip,
 * depending on its state.
 */
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"
#include "game/meta/shared/RewardIconView.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/tooltips/TooltipStyle.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/async/AsyncHelpers.h"

namespace pitfold {
namespace {

using enum RewardState;

// How long SetStateAsync waits for the granted or claimed animation before it counts as finished.
constexpr int64_t StateChangeMilliseconds = 300;

// The limits are inclusive: 5 gives low, 6 and 15 give mid, 16 and 25 give high, 26 gives max.
// Zero and negative counts fall in low.
template <class T>
T Bracket(int count, T low, T mid, T high, T max) {
    if (count <= 5) return low;
    if (count <= 15) return mid;
    if (count <= 25) return high;
    return max;
}

// Used by the progress bar and the bonus vault when their own config asset is not set.
const UISeasonPassScreenAnimationsConfigSo& Defaults() {
    static const UISeasonPassScreenAnimationsConfigSo defaults;
    return defaults;
}

// Shows nothing when the target or the tooltip service is missing, so callers can pass an optional
// node as it is.
void ShowAt(Ref<Node> target, std::string text, const TooltipStyle& style) {
    if (!target || !TooltipProxy::IsAvailable()) return;
    if (const Ref<RectTransform> rect = RectTransform::Of(target))
        TooltipProxy::ShowTooltip(rect, std::move(text), style);
}

} // namespace

// 30 of 40 gives 0.75, and 45 of 40 is held at 1.
float FillOf(float current, float max) {
    // A bar with nothing to reach is full, not undefined.
    if (max <= 0) return 1;
    return std::clamp(current / max, 0.0f, 1.0f);
}

REGISTER_TYPE(UISeasonPassScreenAnimationsConfigSo);

void UISeasonPassScreenAnimationsConfigSo::Describe(Fields& fields) {
    fields("centerScrollEase", centerScrollEase, Mark::ByName);
    fields("centerScrollTimeLow", centerScrollTimeLow);
    fields("centerScrollTimeMid", centerScrollTimeMid);
    fields("centerScrollTimeHigh", centerScrollTimeHigh);
    fields("centerScrollTimeMax", centerScrollTimeMax);
    fields("centerScrollBonusBankEase", centerScrollBonusBankEase, Mark::ByName);
    fields("centerScrollTimeBonusBank", centerScrollTimeBonusBank);
    fields("timePerMilestoneLow", timePerMilestoneLow);
    fields("timePerMilestoneMid", timePerMilestoneMid);
    fields("timePerMilestoneHigh", timePerMilestoneHigh);
    fields("timePerMilestoneMax", timePerMilestoneMax);
    fields("baseTimeOffset", baseTimeOffset);
    fields("rewardUpdateDelay", rewardUpdateDelay);
    fields("scrollEase", scrollEase, Mark::ByName);
    fields("visualOffset", visualOffset);
    fields("progressBarTimePartialFill", progressBarTimePartialFill);
    fields("progressBarTimePerMilestoneLow", progressBarTimePerMilestoneLow);
    fields("progressBarTimePerMilestoneMid", progressBarTimePerMilestoneMid);
    fields("progressBarTimePerMilestoneHigh", progressBarTimePerMilestoneHigh);
    fields("progressBarTimePerMilestoneMax", progressBarTimePerMilestoneMax);
    fields("progressBarBumpScale", progressBarBumpScale);
    fields("progressBarBumpStepDurationLow", progressBarBumpStepDurationLow);
    fields("progressBarBumpStepDurationMid", progressBarBumpStepDurationMid);
    fields("progressBarBumpStepDurationHigh", progressBarBumpStepDurationHigh);
    fields("progressBarBumpStepDurationMax", progressBarBumpStepDurationMax);
    fields("progressBarBumpEaseOut", progressBarBumpEaseOut, Mark::ByName);
    fields("progressBarBumpEaseIn", progressBarBumpEaseIn, Mark::ByName);
}

float UISeasonPassScreenAnimationsConfigSo::CenterScrollTime(uint32_t milestoneNumber) const {
    // Capped before the cast, so a number beyond the int range cannot turn negative and land in
    // the low bracket. The cap changes no result, since 26 and 1000 both give max.
    return Bracket(int(std::min<uint32_t>(milestoneNumber, 1000)), centerScrollTimeLow, centerScrollTimeMid,
                   centerScrollTimeHigh, centerScrollTimeMax);
}

// Time for one milestone, picked by how many there are in the run; the caller multiplies.
float UISeasonPassScreenAnimationsConfigSo::TimePerMilestone(int count) const {
    return Bracket(count, timePerMilestoneLow, timePerMilestoneMid, timePerMilestoneHigh, timePerMilestoneMax);
}

float UISeasonPassScreenAnimationsConfigSo::ProgressBarTimePerMilestone(int count) const {
    return Bracket(count, progressBarTimePerMilestoneLow, progressBarTimePerMilestoneMid,
                   progressBarTimePerMilestoneHigh, progressBarTimePerMilestoneMax);
}

// Half a bump: PlayBumpAnimation spends one step growing and one shrinking.
float UISeasonPassScreenAnimationsConfigSo::BumpStep(int count) const {
    return Bracket(count, progressBarBumpStepDurationLow, progressBarBumpStepDurationMid,
                   progressBarBumpStepDurationHigh, progressBarBumpStepDurationMax);
}

// The time for count fills and their bumps of two steps each. At 0.5 a fill and 0.1 a step, 4 bars
// take 2 + 0.8 = 2.8 seconds. The vault counts up over this time so that it keeps pace with the
// bar.
float UISeasonPassScreenAnimationsConfigSo::CalculateTotalProgressBarAnimationDuration(int count) const {
    return ProgressBarTimePerMilestone(count) * float(count) + float(count) * BumpStep(count) * 2;
}

// The reward cell.

REGISTER_TYPE(UISeasonPassScreenMilestoneReward);
REGISTER_HANDLER(UISeasonPassScreenMilestoneReward, OnPointerClick);

void UISeasonPassScreenMilestoneReward::Describe(Fields& fields) {
    fields("animator", animator);
    fields("rewardIconButton", rewardIconButton, Mark::Optional);
    fields("mainRewardIcon", mainRewardIcon);
    fields("passIcon", passIcon, Mark::Optional);
    fields("claimableRewardIconsParent", claimableRewardIconsParent, Mark::Optional);
    fields("claimableRewardIcons", claimableRewardIcons);
    fields("premiumPath", premiumPath);
}

// Can run again on a cell already in use, since every icon is either set or cleared. A null
// milestone gives the Default state and no rewards.
void UISeasonPassScreenMilestoneReward::Initialize(std::shared_ptr<SeasonPassViewModel> viewModel,
                                                   std::shared_ptr<SeasonPassMilestone> milestone,
                                                   SeasonPassPathType pathType) {
    _viewModel = std::move(viewModel);
    _milestone = std::move(milestone);
    _pathType = pathType;
    _reward = _milestone ? _milestone->GetRewardForPath(pathType) : nullptr;
    _rewards = _milestone ? _milestone->GetRewardsForPath(pathType) : std::vector<RewardSettings>{};
    // Shows the reward's present state. The row calls ForceSetState again right after this to put
    // the saved state in its place.
    ForceSetState(_reward ? _reward->CurrentState : Default);
    // A single container is shown as its contents, one icon each, as far as there are icons.
    std::vector<RewardSettings> floating = _rewards;
    // With three rewards in the container and four icons, three icons are set and the fourth is
    // cleared. When there are two or more rewards, a container among them is left whole.
    if (floating.size() == 1 && floating.front().Type == RewardType::RewardContainer)
        floating = floating.front().ContainedRewards;
    for (size_t i = 0; i < claimableRewardIcons.size(); ++i) {
        if (!claimableRewardIcons[i]) continue;
        if (i < floating.size())
            claimableRewardIcons[i]->SetReward(floating[i]);
        else
            claimableRewardIcons[i]->Clear();
    }
    SetMainDisplay();
}

void UISeasonPassScreenMilestoneReward::SetMainDisplay() {
    // A first reward of type None counts the same as having no rewards at all.
    const bool empty = _rewards.empty() || _rewards.front().Type == RewardType::None;
    // The first stage's premium card pays nothing of its own: it stands for the pass, which a tap on it offers.
    if (passIcon)
        passIcon->SetActive(empty && _pathType == SeasonPassPathType::Premium && _milestone && _milestone->Number == 0);
    if (!mainRewardIcon) return;
    if (empty) return mainRewardIcon->Clear();
    // The large icon stands for the first reward; further ones appear on the claimable icons.
    mainRewardIcon->SetReward(_rewards.front());
}

// False as long as there is no model to ask, so a cell without one is not treated as held.
bool UISeasonPassScreenMilestoneReward::ClaimsHeld() const {
    return _viewModel && _viewModel->Model() && _viewModel->Model()->ClaimsHeld();
}

// At most one of the three flags is on. Default turns all of them off, and so does Granted while
// claims are held.
void UISeasonPassScreenMilestoneReward::ApplyBools(RewardState state) {
    if (!animator) return;
    animator->SetBool(IsLockedParameter, state == Locked);
    // A reward earned while the pass's claims are held shows no "Claim!": its tap would pay nothing.
    animator->SetBool(IsClaimableParameter, state == Granted && !ClaimsHeld());
    animator->SetBool(IsClaimedParameter, state == Claimed);
}

// Applies the state without the triggers of SetStateAsync, even if it equals the current one, so
// the animator is brought back in line after reuse. The claimable icons' parent is hidden too.
void UISeasonPassScreenMilestoneReward::ForceSetState(RewardState state) {
    CurrentState = state;
    ApplyBools(state);
    if (animator) (void)AnimatorUtils::UpdateWhenEnabled(animator, 0);
    if (claimableRewardIconsParent) claimableRewardIconsParent->SetActive(false);
}

// Sets the flags without waiting or firing a trigger, and leaves an unchanged state alone.
void UISeasonPassScreenMilestoneReward::SetState(RewardState state) {
    if (state == CurrentState) return;
    CurrentState = state;
    ApplyBools(state);
}

// Plays the change and completes when it is over. Locked and claimed are set here at once, while
// the claimable flag waits for its branch, where it goes with the matching trigger.
Task<> UISeasonPassScreenMilestoneReward::SetStateAsync(RewardState state) {
    if (state == CurrentState) co_return;
    // Written before the first wait, so a tap during the animation already meets the new state and
    // a second call for the same state returns at once.
    CurrentState = state;
    if (animator) {
        animator->SetBool(IsLockedParameter, state == Locked);
        animator->SetBool(IsClaimedParameter, state == Claimed);
    }
    if (state == Granted) {
        // While claims are held neither the flag nor the trigger is set; the cell still counts as
        // Granted, and a tap leads to the tooltip.
        if (animator && !ClaimsHeld()) {
            animator->SetBool(IsClaimableParameter, true);
            animator->SetTrigger(ShowCtaTrigger);
        }
        co_await Delay(StateChangeMilliseconds);
    } else if (state == Claimed) {
        if (animator) {
            animator->SetTrigger(ShowTickTrigger);
            animator->SetBool(IsClaimableParameter, false);
        }
        co_await Delay(StateChangeMilliseconds);
    }
    // Other states skip the delay, but they too give the animator a frame.
    co_await NextFrame();
}

// Looks the reward up afresh in the view model's list, with the milestone's number as index. In a
// list of 25, number 25 is out of range and the cell keeps its state.
void UISeasonPassScreenMilestoneReward::ForceCheckState() {
    if (!_viewModel || !_milestone) return;
    const auto& milestones = _viewModel->Milestones();
    if (_milestone->Number >= milestones.size()) return;
    const auto reward = milestones[_milestone->Number]->GetRewardForPath(_pathType);
    ForceSetState(reward ? reward->CurrentState : Default);
}

void UISeasonPassScreenMilestoneReward::OnPointerDown() {
    if (_viewModel && _viewModel->CanUserInteract && animator) animator->SetTrigger(TapParameter);
}

void UISeasonPassScreenMilestoneReward::OnPointerClick() {
    if (!_viewModel || !_viewModel->CanUserInteract || !_milestone) return;
    // The press and the release come as one click here; the bounce plays with it.
    OnPointerDown();
    // Tested before the state, so without premium the first premium card offers the pass whatever
    // its reward says.
    if (_milestone->Number == 0 && !_viewModel->Model()->IsPremiumActive() &&
        _pathType == SeasonPassPathType::Premium) {
        // The callback may be unset, in which case the tap does nothing more.
        if (_viewModel->OnFirstLockedPremiumRewardClick) _viewModel->OnFirstLockedPremiumRewardClick();
        return;
    }
    // Whatever cannot be claimed now gets a tooltip, including a granted reward whose claims are
    // held.
    if (CurrentState == Granted && !ClaimsHeld()) return OnClaimButtonPressed();
    ShowRewardTooltip();
}

// Repeats the checks of OnPointerClick so that it stands on its own. Missing data is logged as an
// error, and a wrong state merely as a warning.
void UISeasonPassScreenMilestoneReward::OnClaimButtonPressed() {
    if (!_viewModel || !_viewModel->CanUserInteract)
        return SeasonPassLogger::LogWarning("User Can't Interact with this Screen. Return");
    if (!_milestone || !_reward) {
        return SeasonPassLogger::LogError(
            fmt::format("OnClaimButtonPressed failed: ViewModel={}, Milestone={}, Reward={}", bool(_viewModel),
                        bool(_milestone), bool(_reward)));
    }
    if (CurrentState != Granted || ClaimsHeld())
        return SeasonPassLogger::LogWarning("Attempted to claim a reward that is not in a claimable state.");
    Claim(this, _viewModel, _milestone, _pathType, _reward->Reward);
}

// Works from its parameters and not from the cell's fields. They are taken by value and so live in
// the coroutine's frame, which keeps the view model and the milestone alive across the wait.
Task<> UISeasonPassScreenMilestoneReward::Claim(Ref<UISeasonPassScreenMilestoneReward>,
                                                std::shared_ptr<SeasonPassViewModel> viewModel,
                                                std::shared_ptr<SeasonPassMilestone> milestone,
                                                SeasonPassPathType pathType, std::optional<RewardSettings> reward) {
    // The sound and the counters come after the claim has finished, so the counters are given the
    // player's amounts from after it.
    co_await viewModel->ClaimReward(milestone, pathType);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimEventReward);
    const Ref<UIManager> screens = SeasonPassServices::Screens();
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // The claim is already made at this point; without a reward, the screens or the player there
    // is just no counter to refresh.
    if (!reward || !screens || !player) co_return;
    // Unlimited lives, unlimited bonus and a free life refresh the lives counter, and coins the
    // coin counter. Other types leave both alone.
    switch (reward->Type) {
    case RewardType::UnlimitedLives:
    case RewardType::UnlimitedBonus:
    case RewardType::FreeLife: screens->ForceLivesUI(player->Lives()); break;
    case RewardType::Coin: screens->ForceCoinsUI(player->Coins()); break;
    default: break;
    }
}

// An empty result means that no tooltip is shown. A held claim is looked at first, then the free
// path, and for the premium path whether premium is active and the milestone completed.
std::optional<std::string> UISeasonPassScreenMilestoneReward::GetSingleRewardTooltipText() const {
    namespace Strings = LocalizedStringsDatabase;
    const bool claimed = CurrentState == Claimed;
    // Held, an earned reward comes with the services' copy of the pass, at the next exchange that reaches them.
    if (CurrentState == Granted && ClaimsHeld())
        return SeasonPassServices::IsOnline() ? std::nullopt
                                              : std::make_optional(Strings::NoInternetConnection.Get());
    // The free path has two texts: collected if claimed, locked in every other state.
    if (_pathType == SeasonPassPathType::Free)
        return claimed ? Strings::SeasonPassAlreadyCollectedSingleRewardTooltip.Get()
                       : Strings::SeasonPassLockedSingleRewardTooltip.Get();
    const bool completed = _milestone && _milestone->IsCompleted();
    if (_viewModel && _viewModel->Model()->IsPremiumActive()) {
        // With premium, a stage not reached is locked whatever the cell's state. Completed but
        // unclaimed gives no text, since a tap on a granted reward claims it.
        if (!completed) return Strings::SeasonPassLockedSingleRewardTooltip.Get();
        if (claimed) return Strings::SeasonPassAlreadyCollectedSingleRewardTooltip.Get();
        return std::nullopt;
    }
    // Without premium both texts speak of the pass, and completion decides between them.
    return completed ? Strings::SeasonPassSingleRewardUnlockedNoPassPremiumTooltip.Get()
                     : Strings::SeasonPassSingleRewardLockedNoPassPremiumTooltip.Get();
}

// A container in first place lists what it holds; anything else gets a text that depends on the
// state.
void UISeasonPassScreenMilestoneReward::ShowRewardTooltip() {
    if (_rewards.empty() || !TooltipProxy::IsAvailable() || !mainRewardIcon) return;
    const TooltipStyle& style = SeasonPassTooltipStyles::GetStyleForPath(_pathType);
    const Ref<RectTransform> target = RectTransform::Of(mainRewardIcon->GetNode());
    if (!target) return;
    if (_rewards.front().Type == RewardType::RewardContainer)
        return ShowContainerRewardsTooltip(_rewards.front(), style);
    ShowSingleRewardsTooltip(style);
}

void UISeasonPassScreenMilestoneReward::ShowSingleRewardsTooltip(const TooltipStyle& style) {
    const Ref<RectTransform> target = mainRewardIcon ? RectTransform::Of(mainRewardIcon->GetNode()) : nullptr;
    if (!target) return;
    if (const std::optional<std::string> text = GetSingleRewardTooltipText())
        TooltipProxy::ShowTooltip(target, *text, style);
}

void UISeasonPassScreenMilestoneReward::ShowContainerRewardsTooltip(const RewardSettings& firstReward,
                                                                    const TooltipStyle& style) {
    // An empty container shows no tooltip at all.
    if (!mainRewardIcon || firstReward.ContainedRewards.empty()) return;
    TooltipProxy::ShowTooltip(RectTransform::Of(mainRewardIcon->GetNode()), firstReward.ContainedRewards, style);
}

// The milestone.

REGISTER_TYPE(UISeasonPassScreenMilestone);
REGISTER_HANDLER(UISeasonPassScreenMilestone, OnStageTokenClicked);
REGISTER_HANDLER(UISeasonPassScreenMilestone, OnDividerLockClicked);

void UISeasonPassScreenMilestone::Describe(Fields& fields) {
    fields("animator", animator);
    fields("milestoneIndex", milestoneIndex);
    fields("freeReward", freeReward);
    fields("premiumReward", premiumReward);
    fields("particlesTargetPosition", particlesTargetPosition);
    fields("unlockParticles", unlockParticles, Mark::Optional);
    fields("stageToken", stageToken, Mark::Optional);
    fields("dividerLock", dividerLock, Mark::Optional);
}

// Both arguments are used at once and must not be null. Without a saved state the row starts as
// Upcoming with Default rewards.
void UISeasonPassScreenMilestone::Initialize(std::shared_ptr<SeasonPassMilestone> milestone,
                                             std::shared_ptr<SeasonPassViewModel> viewModel) {
    _milestoneData = std::move(milestone);
    _viewModel = std::move(viewModel);
    for (const Ref<TextLabel>& text : milestoneIndex)
        if (text) text->SetText(fmt::format("{}", _milestoneData->Number));
    const std::optional<SavedMilestoneState> saved = _viewModel->TryGetSavedState(int(_milestoneData->Number));
    const SavedMilestoneState state = saved.value_or(SavedMilestoneState{UIMilestoneState::Upcoming, Default, Default});
    SetState(state.State);
    freeReward->Initialize(_viewModel, _milestoneData, SeasonPassPathType::Free);
    // Has to follow the cell's Initialize, which shows the reward's present state. Swapped, the
    // saved state would be lost and there would be no change left to animate.
    freeReward->ForceSetState(state.FreeState);
    premiumReward->Initialize(_viewModel, _milestoneData, SeasonPassPathType::Premium);
    premiumReward->ForceSetState(state.PremiumState);
    if (animator) animator->SetBool("LastStage", _viewModel->Model()->IsLastMilestone(_milestoneData));
}

// Upcoming is neither flag: both are turned off. The state is stored even without an animator,
// because OnStageTokenClicked reads it.
void UISeasonPassScreenMilestone::SetState(UIMilestoneState state) {
    _currentState = state;
    if (!animator) return;
    animator->SetBool("IsUnlocked", state == UIMilestoneState::Unlocked);
    animator->SetBool("IsLocked", state == UIMilestoneState::Locked);
    (void)AnimatorUtils::UpdateWhenEnabled(animator, 0);
}

// Completes at once when there is no animator, so an unlock run that waits on it goes on.
Task<> UISeasonPassScreenMilestone::RemoveLock() {
    if (!animator) co_return;
    animator->SetTrigger("HideDivider");
    co_await AnimatorUtils::WaitForAnimationEnd(animator, 1);
}

Task<> UISeasonPassScreenMilestone::ActivateLockWithAnimation() {
    if (!animator) co_return;
    animator->SetTrigger("ShowDivider");
    co_await AnimatorUtils::WaitForAnimationEnd(animator, 1);
}

void UISeasonPassScreenMilestone::ForceRewardState() {
    freeReward->ForceCheckState();
    premiumReward->ForceCheckState();
}

// Completes with the cell's own animation, so the caller can wait for it. Any path but Free goes
// to the premium cell.
Task<> UISeasonPassScreenMilestone::UpdateRewardState(SeasonPassPathType pathType, RewardState newState) {
    co_await (pathType == SeasonPassPathType::Free ? freeReward : premiumReward)->SetStateAsync(newState);
}

void UISeasonPassScreenMilestone::PlayUnlockParticle() {
    if (unlockParticles) unlockParticles->SetActive(true);
}

void UISeasonPassScreenMilestone::OnStageTokenClicked() {
    // The tooltip explains a locked stage, so an unlocked one has nothing to say.
    if (_currentState == UIMilestoneState::Unlocked) return;
    ShowAt(stageToken, LocalizedStringsDatabase::SeasonPassStageTokenLockedTooltip.Get(),
           SeasonPassTooltipStyles::Purple());
}

// Unlike the stage token, the divider's lock explains itself in every state.
void UISeasonPassScreenMilestone::OnDividerLockClicked() {
    ShowAt(dividerLock, LocalizedStringsDatabase::SeasonPassStageDividerLockerTooltip.Get(),
           SeasonPassTooltipStyles::Purple());
}

// The progress bar.

REGISTER_TYPE(UISeasonPassScreenProgressBar);
REGISTER_HANDLER(UISeasonPassScreenProgressBar, OnProgressBarClicked);

void UISeasonPassScreenProgressBar::Describe(Fields& fields) {
    fields("regularState", regularState);
    fields("completeState", completeState);
    fields("progressBar", progressBar);
    fields("progressText", progressText);
    fields("milestoneText", milestoneText);
    fields("milestonesGo", milestonesGo);
    fields("bonusBankGo", bonusBankGo);
    fields("beamParticles", beamParticles);
    fields("beamOrigin", beamOrigin, Mark::Optional);
    fields("barParticles", barParticles);
    fields("barParticlesAnchor", barParticlesAnchor, Mark::Optional);
    fields("animationsConfig", animationsConfig);
    fields("bumpTargetTransform", bumpTargetTransform, Mark::Optional);
}

const UISeasonPassScreenAnimationsConfigSo& UISeasonPassScreenProgressBar::Config() const {
    return animationsConfig.Get() ? *animationsConfig.Get() : Defaults();
}

// Order matters: the regular look is set first so that the saved complete state can replace it at
// the end, and that check needs _seasonPassScreen to be set already.
void UISeasonPassScreenProgressBar::Initialize(int currentPoints, std::shared_ptr<SeasonPassMilestone> currentMilestone,
                                               Ref<UISeasonPassScreen> seasonPassScreen, bool isSeasonPassComplete,
                                               int bankMaxPointsToFill) {
    SetRegularState();
    _seasonPassScreen = seasonPassScreen;
    _currentPoints = currentPoints;
    if (milestoneText && currentMilestone) milestoneText->SetText(fmt::format("{}", currentMilestone->Number));
    if (isSeasonPassComplete) {
        SetBonusBankState();
        _maxPoints = bankMaxPointsToFill;
    } else {
        SetMilestonesState();
        // With no milestone the maximum is 0, which FillOf draws as a full bar.
        _maxPoints = currentMilestone ? currentMilestone->PointsRequired : 0;
    }
    UpdateProgressBar(float(_currentPoints), float(_maxPoints));
    CheckSavedCompleteState();
}

// The slider moves smoothly while the text drops fractions: 7.9 of 10 reads 7/10.
void UISeasonPassScreenProgressBar::UpdateProgressBar(float currentPoints, float maxPoints) {
    if (progressBar) progressBar->SetValue(FillOf(currentPoints, maxPoints));
    if (progressText) progressText->SetText(fmt::format("{}/{}", int(currentPoints), int(maxPoints)));
}

// Moves the bar evenly over the duration. The sound plays when the whole number changes, so going
// from 3 to 6 plays it up to three times, and a frame that skips several points plays it once.
Task<> UISeasonPassScreenProgressBar::FillPointsBarAnimation(float startPoints, float targetPoints, float maxPoints,
                                                             float duration) {
    float elapsed = 0;
    int lastRendered = int(std::floor(startPoints));
    while (elapsed < duration) {
        elapsed += Time::Delta();
        const float value = startPoints + std::clamp(elapsed / duration, 0.0f, 1.0f) * (targetPoints - startPoints);
        if (int(std::floor(value)) != lastRendered) {
            ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Progression_BarFill);
            lastRendered = int(std::floor(value));
        }
        UpdateProgressBar(value, maxPoints);
        co_await NextFrame();
    }
    // Ends on the exact target; with a duration of zero this is the only step.
    UpdateProgressBar(targetPoints, maxPoints);
}

// Full bars get faster or slower by how many there are; a lone partial fill has a fixed time.
float UISeasonPassScreenProgressBar::CalculateProgressBarFillTime(int milestoneCount, bool hasFullBars) const {
    return hasFullBars ? Config().ProgressBarTimePerMilestone(milestoneCount) : Config().progressBarTimePartialFill;
}

float UISeasonPassScreenProgressBar::CalculateBumpStepDuration(int milestoneCount) const {
    return Config().BumpStep(milestoneCount);
}

// Fills the bar through each completed milestone and then shows the state that follows. The result
// is what the bar did not use: 0 in an ordinary run, the surplus once the pass's last milestone is
// filled, and the whole sum when the pass was completed before or there is no view model.
Task<int> UISeasonPassScreenProgressBar::AnimateProgress(int totalPointsAdded,
                                                         SeasonPassModel::MilestoneList affectedMilestones) {
    if (!_seasonPassScreen || !_seasonPassScreen->ViewModel()) co_return totalPointsAdded;
    const auto viewModel = _seasonPassScreen->ViewModel();
    if (viewModel->SavedModel().IsSeasonPassCompleted) co_return totalPointsAdded;
    int remaining = totalPointsAdded;
    if (affectedMilestones.empty()) {
        co_await FillPointsBarAnimation(float(_currentPoints), float(_currentPoints + totalPointsAdded),
                                        float(_maxPoints), Config().progressBarTimePartialFill);
        co_return 0;
    }

    std::shared_ptr<SeasonPassMilestone> lastFilled, firstCompleted;
    int fullBars = 0;
    int points = totalPointsAdded;
    int current = _currentPoints;
    // Counts the full bars before anything moves, because fill and bump times depend on the total.
    // At 4 points with 20 added and 10 needed a stage, 6 and then 10 are used: two full bars, with
    // 4 points over for the third milestone.
    for (const auto& milestone : affectedMilestones) {
        if (!milestone->IsCompleted()) continue;
        lastFilled = milestone;
        if (!firstCompleted) firstCompleted = milestone;
        points -= milestone->PointsRequired - current;
        if (points < 0) break;
        ++fullBars;
        current = 0;
    }
    const bool hasFullBars = fullBars >= 1;

    Task<> particles;
    for (const auto& milestone : affectedMilestones) {
        if (!milestone->IsCompleted()) continue;
        // What this milestone still needs, or less if the points run out first. In that example
        // this is 6, then 10.
        const int toFill = std::min(remaining, milestone->PointsRequired - _currentPoints);
        co_await FillPointsBarAnimation(float(_currentPoints), float(_currentPoints + toFill),
                                        float(milestone->PointsRequired),
                                        CalculateProgressBarFillTime(fullBars, hasFullBars));
        remaining -= toFill;
        // PointsRequired counts from the start of its own stage, so the next bar begins at zero.
        _currentPoints = 0;
        co_await PlayBumpAnimation(fullBars);
        if (milestoneText) milestoneText->SetText(fmt::format("{}", milestone->Number + 1));
        // One beam goes out, at the last filled bar, and aims at the lock of the first completed
        // milestone, where AnimateMilestonesUnlock starts. Its task is kept, so the rest of the
        // bar can go on while it flies.
        if (milestone == lastFilled) {
            if (const Ref<UISeasonPassScreenMilestone> widget = _seasonPassScreen->FindMilestoneUI(firstCompleted))
                particles = PlayParticles(widget->GetLockPositionForParticles());
            else
                SeasonPassLogger::LogError("No Particles trigger");
        }
    }

    const auto& model = *viewModel->Model();
    const auto& last = affectedMilestones.back();
    // Three endings. If the final milestone was filled, the bar turns to the bank and the surplus
    // is returned. If points are over, they start the next stage, 4 of 10 in the example. If none
    // are, the next stage is shown at zero.
    if (lastFilled && !model.Milestones().empty() && lastFilled->Number == model.Milestones().back()->Number) {
        SetBonusBankState();
        UpdateProgressBar(0, 10);
        _maxPoints = model.Bank.PointsRequiredForFill;
    } else if (remaining >= 1) {
        _maxPoints = last->PointsRequired;
        (void)FillPointsBarAnimation(float(_currentPoints), float(_currentPoints + remaining), float(_maxPoints),
                                     Config().progressBarTimePartialFill);
        // Moved on after the fill has been started, since that call takes its start and target
        // from the old value.
        _currentPoints += remaining;
        remaining = 0;
    } else {
        _maxPoints = last->PointsRequired;
        UpdateProgressBar(float(remaining), float(_maxPoints));
        remaining = 0;
    }
    // Empty when no beam was sent. Otherwise the bar reports back only after the beam has
    // finished, so what follows does not overtake it.
    if (particles) co_await particles;
    co_return remaining;
}

Task<> UISeasonPassScreenProgressBar::PlayBumpAnimation(int milestoneCount) {
    if (!bumpTargetTransform) co_return;
    const float step = CalculateBumpStepDuration(milestoneCount);
    // A bump cut short would leave the bar enlarged, so the old tween is ended and the scale reset
    // before the new one starts.
    Tween::Kill(bumpTargetTransform);
    bumpTargetTransform->SetLocalScale(1.0f);
    const Ref<UISeasonPassScreenProgressBar> self(this);
    co_await Tween::Sequence(bumpTargetTransform)
        .Append(Tween::Scale(bumpTargetTransform, Config().progressBarBumpScale, step)
                    .Ease(Config().progressBarBumpEaseOut)
                    .OnComplete([self, step] {
                        // Runs at the peak of the bump, between growing and shrinking.
                        if (self) self->InstantiateBarParticles(step);
                    }))
        .Append(Tween::Scale(bumpTargetTransform, 1.0f, step).Ease(Config().progressBarBumpEaseIn));
}

void UISeasonPassScreenProgressBar::InstantiateBarParticles(float stepDuration) {
    if (!barParticles || !barParticlesAnchor) return;
    const Ref<Node> instance = barParticles.Instantiate(barParticlesAnchor);
    // Lives for two steps, as long as a whole bump: a step of 0.1 gives 0.2. The instance is
    // tested since it may have gone with its parent.
    Tween::After(instance, 2 * stepDuration, [instance] {
        if (instance) instance->Destroy();
    });
}

// The end point is read once, as the beam starts; a target that scrolls afterwards is not
// followed. Without a prefab, an origin or a target the task completes at once.
Task<> UISeasonPassScreenProgressBar::PlayParticles(Ref<Node> target) {
    if (!beamParticles || !beamOrigin || !target) co_return;
    const Ref<Node> beam = beamParticles.Instantiate(beamOrigin);
    // The beam flies from the bar to the milestone's lock.
    Tween::Move(beam, RectTransform::Of(target)->WorldCenter(), 0.6f).Ease(Ease::InOutCubic);
    // The flight takes 0.6 and the wait a full second, so the beam rests at its target for about
    // 0.4 seconds before it is destroyed.
    co_await Delay(1000);
    if (beam) beam->Destroy();
}

// Asks the live bank, so it is right after an animation. CheckSavedCompleteState compares the
// saved points instead, so that on opening the bar shows what was last seen.
void UISeasonPassScreenProgressBar::CheckCurrentCompleteState() {
    if (!_seasonPassScreen || !_seasonPassScreen->ViewModel()) return;
    if (_seasonPassScreen->ViewModel()->Model()->Bank.IsFull()) SetCompleteState();
}

void UISeasonPassScreenProgressBar::CheckSavedCompleteState() {
    if (!_seasonPassScreen || !_seasonPassScreen->ViewModel()) return;
    const auto& viewModel = *_seasonPassScreen->ViewModel();
    if (viewModel.SavedModel().BonusBankCurrentPoints == viewModel.Model()->Bank.Capacity) SetCompleteState();
}

void UISeasonPassScreenProgressBar::SetRegularState() {
    if (regularState) regularState->SetActive(true);
    if (completeState) completeState->SetActive(false);
}

void UISeasonPassScreenProgressBar::SetCompleteState() {
    if (regularState) regularState->SetActive(false);
    if (completeState) completeState->SetActive(true);
}

// Milestones or bank is a separate choice from regular or complete, and each pair is switched on
// its own.
void UISeasonPassScreenProgressBar::SetBonusBankState() {
    if (milestonesGo) milestonesGo->SetActive(false);
    if (bonusBankGo) bonusBankGo->SetActive(true);
}

void UISeasonPassScreenProgressBar::SetMilestonesState() {
    if (milestonesGo) milestonesGo->SetActive(true);
    if (bonusBankGo) bonusBankGo->SetActive(false);
}

// Forwards to the screen, where the check on user interaction is made.
void UISeasonPassScreenProgressBar::OnProgressBarClicked() {
    if (_seasonPassScreen) _seasonPassScreen->OnProgressBarButton();
}

// The bonus vault.

REGISTER_TYPE(UISeasonPassScreenBonusBank);

void UISeasonPassScreenBonusBank::Describe(Fields& fields) {
    fields("lockGo", lockGo);
    fields("animator", animator);
    fields("fillSlider", fillSlider);
    fields("barCountText", barCountText);
    fields("lockRect", lockRect, Mark::Optional);
    fields("vaultRect", vaultRect, Mark::Optional);
    fields("animationsConfigSo", animationsConfigSo);
}

// Starts from the saved points and not the live ones, so that what was earned since can still be
// counted up. The view model must not be null.
void UISeasonPassScreenBonusBank::Initialize(std::shared_ptr<SeasonPassViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    _currentCoins = _viewModel->SavedModel().BonusBankCurrentPoints;
    UpdateProgressBar(float(_currentCoins), float(_viewModel->Model()->Bank.Capacity));
    SetState();
    CheckLock();
}

void UISeasonPassScreenBonusBank::UpdateProgressBar(float currentPoints, float maxPoints) {
    if (fillSlider) fillSlider->SetValue(FillOf(currentPoints, maxPoints));
    if (barCountText) barCountText->SetText(fmt::format("{}/{}", int(currentPoints), int(maxPoints)));
}

void UISeasonPassScreenBonusBank::SetState() {
    if (!animator || !_viewModel) return;
    const bool premium = _viewModel->Model()->IsPremiumActive();
    // The vault is reached only with both premium and a completed pass, the same two conditions
    // under which CheckLock hides the lock.
    animator->SetBool("BonusVaultReached", premium && _viewModel->SavedModel().IsSeasonPassCompleted);
    animator->SetBool("PassActive", premium);
    animator->SetBool("MaxCoinsEarned",
                      _viewModel->SavedModel().BonusBankCurrentPoints == _viewModel->Model()->Bank.Capacity);
}

void UISeasonPassScreenBonusBank::CheckLock() {
    if (!lockGo || !_viewModel) return;
    lockGo->SetActive(!(_viewModel->Model()->IsPremiumActive() && _viewModel->SavedModel().IsSeasonPassCompleted));
}

void UISeasonPassScreenBonusBank::OnPremiumPassPurchased() {
    SetState();
    CheckLock();
}

// Plays the unlocking first and sets the lasting flag when it has ended. The lock's node goes last
// and stays unless premium is active.
Task<> UISeasonPassScreenBonusBank::Unlock() {
    if (animator) {
        animator->SetTrigger("UnlockStage");
        co_await AnimatorUtils::WaitForAnimationEnd(animator, 1);
        animator->SetBool("BonusVaultReached", true);
    }
    if (lockGo && _viewModel && _viewModel->Model()->IsPremiumActive()) lockGo->SetActive(false);
}

Task<> UISeasonPassScreenBonusBank::AddPointsAnimated(int totalPoints, int numberOfBarsCompleted) {
    const int start = _currentCoins;
    // Moved to the end value before the wait, so a call made while this one still counts starts
    // from the right sum. The animation itself uses the local start.
    _currentCoins += totalPoints;
    const auto& config = animationsConfigSo.Get() ? *animationsConfigSo.Get() : Defaults();
    co_await FillPointsBarAnimation(float(start), float(start + totalPoints), float(_viewModel->Model()->Bank.Capacity),
                                    config.CalculateTotalProgressBarAnimationDuration(numberOfBarsCompleted));
}

// The same even fill as the progress bar's, without the sound.
Task<> UISeasonPassScreenBonusBank::FillPointsBarAnimation(float startPoints, float targetPoints, float maxPoints,
                                                           float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::Delta();
        UpdateProgressBar(startPoints + std::clamp(elapsed / duration, 0.0f, 1.0f) * (targetPoints - startPoints),
                          maxPoints);
        co_await NextFrame();
    }
    UpdateProgressBar(targetPoints, maxPoints);
}

// The tooltip looks.

namespace SeasonPassTooltipStyles {
namespace {

// Turned on once both styles are registered, and not when just one of them is.
bool StylesRegistered = false;

} // namespace

// A function static, so the registry and the tooltips are handed the same object each time.
const TooltipStyle& Purple() {
    static const TooltipStyle style("SeasonPassPurple");
    return style;
}

const TooltipStyle& Golden() {
    static const TooltipStyle style("SeasonPassGolden");
    return style;
}

void RegisterStyles() {
    if (StylesRegistered) return Log::Info("SeasonPass tooltip styles already registered, skipping");
    const bool purple = TooltipStyleRegistry::RegisterStyle(Purple());
    const bool golden = TooltipStyleRegistry::RegisterStyle(Golden());
    if (purple && golden) {
        StylesRegistered = true;
        return;
    }
    // The flag stays off after a failure, so the next call tries both styles again.
    Log::Warning("⚠️ Some SeasonPass tooltip styles failed to register. Purple: {}, Golden: {}",
                 purple ? "True" : "False", golden ? "True" : "False");
}

// A net for callers that come before RegisterStyles has run; the warning tells that registration
// came late.
void EnsureStylesRegistered() {
    if (StylesRegistered) return;
    Log::Warning("SeasonPass tooltip styles not yet registered, registering now");
    RegisterStyles();
}

// Registers on demand, so asking for a style is enough. Free is purple and any other path golden.
const TooltipStyle& GetStyleForPath(SeasonPassPathType pathType) {
    EnsureStylesRegistered();
    return pathType == SeasonPassPathType::Free ? Purple() : Golden();
}

} // namespace SeasonPassTooltipStyles
} // namespace pitfold
