/*
 * Draws the strike rush's home button from a StrikeRushBadgeViewModel and plays its gains as tasks
 * that can be awaited. Initialize drops the old binding, takes the new view model and attaches to
 * its requests; later state changes go through RefreshVisualState, which picks the finished,
 * running or not-enrolled look. The looks mostly use last viewed values, so an animation can start
 * from what the player saw before. Two members link the handlers: a flag that a points animation
 * ran, which delays the next rank change, and the held starter reward, which the reveal launches
 * midway.
 */
#include "game/meta/strikerush/UIStrikeRushBadge.h"

#include "core/async/Wait.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/UIStrikeRushScreenAnimationsConfigSo.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {
namespace {

/// How long the reward stays up before it flies, and after.
constexpr float RevealSeconds = 0.35f;
// The hold starts once the pop-up is done. With the closing shrink at 0.7 of RevealSeconds, a
// whole reveal takes 0.35 + 0.9 + 0.245, about 1.5 seconds.
constexpr float RevealHoldSeconds = 0.9f;
// Time for the label to swell; it settles back in 1.6 times as long, so the change takes 0.25 +
// 0.4 = 0.65 seconds and the new number appears at 0.25.
constexpr float MultiplierPopSeconds = 0.25f;

// Decides whether a held starter reward is sent to the top bar. For other types the reveal only
// refreshes the count of rewards.
bool FliesToTopBar(RewardType type) {
    return type == RewardType::UnlimitedLives || type == RewardType::Coin || type == RewardType::FreeLife ||
           type == RewardType::LifeRefill;
}

} // namespace

REGISTER_TYPE(UIStrikeRushBadge);
REGISTER_HANDLER(UIStrikeRushBadge, Click);

void UIStrikeRushBadge::Describe(Fields& fields) {
    fields("unlockedState", unlockedState);
    fields("lockedState", lockedState);
    fields("lockedLevelText", lockedLevelText);
    fields("uiTimer", uiTimer);
    fields("metaButtonAnimation", metaButtonAnimation);
    fields("widgetSpawnPosition", widgetSpawnPosition);
    fields("timerLabel", timerLabel);
    fields("enrollLabel", enrollLabel);
    fields("finishedLabel", finishedLabel);
    fields("winningIcon", winningIcon);
    fields("losingIcon", losingIcon);
    fields("neutralIcon", neutralIcon);
    fields("multiplierLabel", multiplierLabel);
    fields("notificationIndicator", notificationIndicator);
    fields("positionGo", positionGo);
    fields("positionLabel", positionLabel);
    fields("rewardsCountGo", rewardsCountGo);
    fields("rewardsCountLabel", rewardsCountLabel);
    fields("openLabel", openLabel);
    fields("rewardPanel", rewardPanel);
    fields("reward", reward);
    fields("rewardUnlockedText", rewardUnlockedText);
    fields("animationsConfigSo", animationsConfigSo);
    fields("metaUnlock", metaUnlock);
    fields("rewardUnlocked", rewardUnlocked);
    fields("starterReward", starterReward);
}

MetaFeatureBadgePosition UIStrikeRushBadge::Position() const {
    return StrikeRushServices::Tunables()->GetMetaFeatureBadgePosition(std::string("strike_rush"));
}

// A badge created later takes this one's place as Current().
void UIStrikeRushBadge::OnCreate() {
    _current = this;
}

// Enabling can come before Initialize; RefreshVisualState then returns at once, as there is no
// view model yet.
void UIStrikeRushBadge::OnEnable() {
    RefreshVisualState();
}

// The listeners capture a bare this, so the binding must end before the badge is gone.
void UIStrikeRushBadge::OnDestroy() {
    UILegacyFeatureBadge::OnDestroy();
    Detach();
}

// Lists the elements that the states use without a check of their own. The position node, the
// winning and losing icons, the reward panel and the spawn position are left out, because the code
// tests them or falls back to another node where it uses them.
bool UIStrikeRushBadge::HasEveryElement() const {
    return lockedLevelText && uiTimer && metaButtonAnimation && timerLabel && enrollLabel && finishedLabel &&
           neutralIcon && multiplierLabel && notificationIndicator && positionLabel && rewardsCountGo &&
           rewardsCountLabel && openLabel && reward && rewardUnlockedText;
}

// Can be called again with another view model, or with null to hide the badge. The padlock look is
// undone first, so a badge that was set up as disabled turns into a normal one here.
void UIStrikeRushBadge::Initialize(std::shared_ptr<StrikeRushBadgeViewModel> viewModel,
                                   bool isSpecialItemX2BonusActive) {
    if (unlockedState) unlockedState->SetActive(true);
    if (lockedState) lockedState->SetActive(false);
    // Ends the listeners of the previous view model before it is replaced; otherwise its requests
    // would still animate this badge.
    Detach();
    _viewModel = std::move(viewModel);
    _isSpecialItemX2BonusActive = isSpecialItemX2BonusActive;
    if (!_viewModel) return ShowHiddenState();
    if (!GetNode()) return StrikeRushLogger::LogWarning("StrikeRushBadge: This component is null");
    if (!HasEveryElement())
        return StrikeRushLogger::LogWarning("StrikeRushBadge: At least one of the UI components is null");
    // Attached before visibility is tested, so a badge that starts hidden still hears
    // OnStateChanged and can show itself later.
    Attach();
    SetShouldBeVisible(_viewModel->ShouldShow());
    if (_viewModel->GetTimer()) uiTimer->Initialize(_viewModel->GetTimer());
    if (!ShouldBeVisible()) return ShowHiddenState();
    SetMultiplier(_viewModel->LastViewedMultiplier());
    RefreshVisualState();
}

// Needs no view model: it swaps the two state nodes and fills in the level. The badge counts as
// visible even though the feature is locked, because the padlock is what the player should see.
void UIStrikeRushBadge::InitializeAsDisabled(int unlockLevel) {
    if (unlockedState) unlockedState->SetActive(false);
    if (lockedState) lockedState->SetActive(true);
    SetShouldBeVisible(true);
    if (lockedLevelText) lockedLevelText->SetText(metaUnlock.Format(unlockLevel));
    UILockedBadgeHint::SetLevel(lockedState, unlockLevel);
}

// Requires a view model. Everything hooked up here belongs to the owner that Begin returns and
// lasts until Detach ends the binding. The animation handlers return tasks, so whoever makes a
// request can wait for its animation.
void UIStrikeRushBadge::Attach() {
    const Owner bound = _binding.Begin();
    _viewModel->OnPointsAnimationRequested.Listen(
        bound, [this](int points) { return HandlePointsAnimationRequested(points); });
    _viewModel->OnMilestoneRewardAnimationRequested.Listen(
        bound, [this](std::vector<RewardSettings> rewards, StrikeRushSoloMilestones milestones) {
            return HandleRewardAnimation(std::move(rewards), std::move(milestones));
        });
    // The number passed is a step in the list of multipliers, not the factor shown; SetMultiplier
    // looks up the factor.
    _viewModel->OnMultiplierAnimationRequested.Listen(
        bound, [this](int multiplier) { return HandleMultiplierAnimationRequested(multiplier); });
    _viewModel->OnLeaderboardRankChangedAnimationRequested.Listen(
        bound, [this](int oldRank, int newRank) { return HandleRankChangeAnimationRequested(oldRank, newRank); });
    _viewModel->OnStateChanged.Subscribe(bound, this, &UIStrikeRushBadge::RefreshVisualState);
}

void UIStrikeRushBadge::Detach() {
    _binding.End();
}

// Order matters: the time-out is tested before enrolment, so a player who joined an event that has
// since run out gets the finished look and not the running one.
void UIStrikeRushBadge::RefreshVisualState() {
    if (!_viewModel) return;
    if (!HasEveryElement())
        return StrikeRushLogger::LogWarning("StrikeRushBadge: At least one of the UI components is null");
    if (_viewModel->IsTimeOut())
        ShowFinishedState();
    else if (_viewModel->IsPlayerEnrolled())
        ShowRunningState();
    else
        ShowNotEnrolledState();
    // Set after the state, since the dot does not depend on which of the three looks was chosen.
    notificationIndicator->SetActive(_viewModel->ShouldShowNotificationInternal());
}

// Does not touch the view model, which lets Initialize call it after being given null.
void UIStrikeRushBadge::ShowHiddenState() {
    StrikeRushLogger::Log("Badge State: Hidden");
    SetShouldBeVisible(false);
}

// A player who has not joined has no place and no rewards, so both are switched off outright
// instead of being read from the view model. Whether the badge shows at all is left to ShouldShow.
void UIStrikeRushBadge::ShowNotEnrolledState() {
    StrikeRushLogger::Log("Badge State: Not Enrolled");
    SetShouldBeVisible(_viewModel->ShouldShow());
    enrollLabel->SetActive(true);
    finishedLabel->SetActive(false);
    openLabel->SetActive(false);
    uiTimer->SetActive(false);
    SetMultiplier(_viewModel->LastViewedMultiplier());
    rewardsCountGo->SetActive(false);
    if (positionGo) positionGo->SetActive(false);
    PlayIconState("Neutral");
}

// Unlike the other two looks this one is shown without asking ShouldShow: an enrolled player in a
// live event keeps the badge.
void UIStrikeRushBadge::ShowRunningState() {
    StrikeRushLogger::Log("Badge State: Running");
    SetShouldBeVisible(true);
    // The last viewed count, not the current one, so a reward won since then does not appear
    // before its animation.
    const int unclaimed = _viewModel->LastViewedUnclaimedRewardsCount();
    enrollLabel->SetActive(false);
    finishedLabel->SetActive(false);
    // Rewards to open take the place of the countdown. With 2 unclaimed, the open label and a
    // count of 2 show and the timer label is off; with 0, the open label and the count are off and
    // the timer label shows unless the event is finished.
    openLabel->SetActive(unclaimed > 0);
    uiTimer->SetActive(!_viewModel->HasUnclaimedRewards());
    timerLabel->SetActive(unclaimed <= 0 && !_viewModel->IsEventFinished());
    SetMultiplier(_viewModel->LastViewedMultiplier());
    SetRewardsCount(unclaimed);
    SetRank();
    // Tested in this order, so visible leaderboard rewards give the winning look even when
    // unclaimed ones exist too; neutral is what remains when neither holds.
    PlayIconState(_viewModel->LastViewedHasVisibleLeaderboardRewards()     ? "Winning"
                  : _viewModel->LastViewedHasUnclaimedLeaderboardRewards() ? "Losing"
                                                                           : "Neutral");
}

// The timer and the open label are both off here, but the count of rewards and the place stay, so
// the player can still see what the event left.
void UIStrikeRushBadge::ShowFinishedState() {
    StrikeRushLogger::Log("Badge State: Finished");
    if (!_viewModel) return StrikeRushLogger::LogError("ShowFinishedState: ViewModel is null");
    SetShouldBeVisible(_viewModel->ShouldShow());
    enrollLabel->SetActive(false);
    finishedLabel->SetActive(true);
    openLabel->SetActive(false);
    uiTimer->SetActive(false);
    SetMultiplier(_viewModel->LastViewedMultiplier());
    SetRewardsCount(_viewModel->LastViewedUnclaimedRewardsCount());
    SetRank();
    PlayIconState(_viewModel->LastViewedHasVisibleLeaderboardRewards()     ? "Winning"
                  : _viewModel->LastViewedHasUnclaimedLeaderboardRewards() ? "Losing"
                                                                           : "Neutral");
}

// Takes an index into the multipliers, which the view model turns into the factor that is printed.
// Passing the factor itself would pick the wrong entry.
void UIStrikeRushBadge::SetMultiplier(int index) {
    if (multiplierLabel && _viewModel)
        multiplierLabel->SetPlainText(fmt::format("x{}", _viewModel->GetMultiplierValue(index)));
}

// A count of zero or less hides the bubble and leaves its old text, which is rewritten before the
// bubble is next shown.
void UIStrikeRushBadge::SetRewardsCount(int count) {
    if (!rewardsCountGo || !rewardsCountLabel) return;
    rewardsCountGo->SetActive(count > 0);
    if (count > 0) rewardsCountLabel->SetPlainText(std::to_string(count));
}

// Ranks count from 0 and -1 means no place: rank 0 prints 1, rank 4 prints 5, and -1 hides the
// place. For a player who is not enrolled nothing changes here.
void UIStrikeRushBadge::SetRank() {
    if (!_viewModel->IsPlayerEnrolled()) return;
    const int rank = _viewModel->LastViewedRank();
    StrikeRushLogger::Log(fmt::format("Set Rank {}", rank));
    if (positionGo) positionGo->SetActive(rank != -1);
    if (rank == -1) return;
    positionLabel->SetPlainText(fmt::format("{}", rank + 1));
}

// The state must be spelled exactly as one of the three names compared here. When neither the
// winning nor the losing icon is assigned, the neutral one stands in for all states.
void UIStrikeRushBadge::PlayIconState(std::string_view state) {
    if (winningIcon) winningIcon->SetActive(state == "Winning");
    if (losingIcon) losingIcon->SetActive(state == "Losing");
    if (neutralIcon) neutralIcon->SetActive(state == "Neutral" || (!winningIcon && !losingIcon));
}

// Ends at once without a view model; otherwise it lasts as long as ProcessPendingOutcomes does.
Task<> UIStrikeRushBadge::ProcessAnimations() {
    if (!_viewModel) co_return;
    co_await _viewModel->ProcessPendingOutcomes();
}

void UIStrikeRushBadge::Click() {
    OnStrikeRushBadgeClicked.Raise();
}

// Turns the callback of AnimateProgress into a task: the callback completes the source, and only
// then does the wait below end. The callback holds its own copy of the source.
Task<> UIStrikeRushBadge::HandlePointsAnimationRequested(int points) {
    StrikeRushLogger::Log("Points Animation: START");
    StrikeRushLogger::Log(fmt::format("HandlePointsAnimationRequested: {}", points));
    // Stays set until a rank change uses it up, so that the place does not start counting right on
    // the heels of the points.
    _hasPendingPointsAnimation = true;
    const CompletionSource<> done;
    metaButtonAnimation->AnimateProgress("Strike Rush", 0, points, _isSpecialItemX2BonusActive, {}, [done] {
        StrikeRushLogger::Log("Points Animation: COMPLETE");
        done.SetResult();
    });
    co_await done.GetTask();
}

Task<> UIStrikeRushBadge::HandleRankChangeAnimationRequested(int oldRank, int newRank) {
    StrikeRushLogger::Log("Rank Change Animation: START");
    if (_hasPendingPointsAnimation) {
        const float delay = animationsConfigSo->PointsToRankTransitionDelaySeconds();
        StrikeRushLogger::Log(fmt::format("Delaying rank animation by {} seconds due to points animation", delay));
        // Delay takes milliseconds, so a configured 0.5 seconds becomes 500.
        co_await Delay(int64_t(delay * 1000));
        _hasPendingPointsAnimation = false;
    }
    // The duration is looked up by the number of places moved, whichever the direction: from 7 to
    // 4 and from 4 to 7 both ask for 3.
    co_await ChangeRankAnimation(oldRank, newRank,
                                 animationsConfigSo->GetBadgeRankChangeAnimationDuration(std::abs(oldRank - newRank)));
    StrikeRushLogger::Log("Rank Change Animation: COMPLETE");
}

// Counts the printed place from the old rank to the new one. Both ranks are zero-based, and a
// negative one means no place.
Task<> UIStrikeRushBadge::ChangeRankAnimation(int oldRank, int newRank, float duration) {
    if (positionGo) positionGo->SetActive(newRank >= 0);
    // With no old place there is nothing to count from, so the new one is written directly; with
    // no new place the node has just been hidden and the text is left alone.
    if (oldRank == -1 || newRank < 0) {
        if (newRank >= 0) positionLabel->SetPlainText(std::to_string(newRank + 1));
        co_return;
    }
    const Ref<TextLabel> label = positionLabel;
    // Interpolates in ranks, rounds, then adds one for display. From rank 9 to 4 the text starts
    // at 10; halfway the rank is 6.5, which rounds to 7 and prints 8; it ends at 5.
    const Tween count =
        Tween::Progress(Owner(this), duration, [label, oldRank, newRank](float t) {
            if (label) label->SetPlainText(std::to_string(int(std::lround(oldRank + (newRank - oldRank) * t)) + 1));
        }).Ease(animationsConfigSo->BadgeLeaderboardRankChangeEase());
    co_await count.Ended();
    // Written once more after the wait, so the right place stands even if the count was cut short.
    positionLabel->SetPlainText(std::to_string(newRank + 1));
    if (positionGo) Tween::PunchScale(positionGo, Vec3(0.25f), 0.3f);
}

// Reveals the first reward of the list on the panel. Only a completed starter checkpoint, the one
// with Id 0, is also held in _animatedReward, which is what makes OnRewardAnimationEventTrigger
// act.
Task<> UIStrikeRushBadge::HandleRewardAnimation(std::vector<RewardSettings> rewards,
                                                StrikeRushSoloMilestones milestones) {
    StrikeRushLogger::Log("Reward Animation: START");
    // Cleared before any return, so a starter held by an earlier reveal cannot fly a second time.
    _animatedReward.reset();
    if (rewards.empty()) co_return;
    if (!milestones.empty()) {
        // Only a starter still to pay is presented and flies in.
        if (milestones.front()->Id == 0 && milestones.front()->IsCompleted()) {
            rewardUnlockedText->SetText(starterReward.Get());
            _animatedReward = rewards.front();
        } else {
            rewardUnlockedText->SetText(rewardUnlocked.Get());
        }
    }
    reward->SetReward(IApp::Settings().GetRewardSprite(rewards.front().Type),
                      co_await RewardQuantityTextHelper::GetRewardQuantityTextAsync(rewards.front()));

    // The reveal pops up beside the badge, lets the starter's reward fly off halfway, and always ends.
    const Ref<Node> panel = rewardPanel ? rewardPanel : reward->GetNode();
    panel->SetActive(true);
    ISoundManager::PlaySFX(animationsConfigSo->rewardRevealSound);
    // The previous reveal shrank the panel to 0, so each one sets its own starting size before
    // growing to 1.
    panel->SetLocalScale(0.2f);
    const Tween reveal = Tween::Sequence(Owner(this))
                             .Append(Tween::Scale(panel, 1, RevealSeconds).Ease(Ease::OutBack))
                             .AppendCallback([this] { OnRewardAnimationEventTrigger(); })
                             .AppendInterval(RevealHoldSeconds)
                             .Append(Tween::Scale(panel, 0, RevealSeconds * 0.7f).Ease(Ease::InBack));
    // A kill ends the wait as the end does, so the home checks never wait for good.
    co_await reveal.Ended();
    // Runs after a kill too, so the panel does not stay up when the sequence is cut short.
    OnRewardAnimationFinished();
    StrikeRushLogger::Log("Reward Animation: COMPLETE");
}

// Called from the reveal once the panel has reached full size. For a checkpoint other than the
// starter nothing is held and it does nothing.
void UIStrikeRushBadge::OnRewardAnimationEventTrigger() {
    if (!_animatedReward) return;
    if (FliesToTopBar(_animatedReward->Type())) {
        StrikeRushLogger::Log("Reward Animation Call");
        AnimateRewardToHud(*_animatedReward);
    }
    SetRewardsCount(_viewModel ? _viewModel->LastViewedUnclaimedRewardsCount() : 0);
}

void UIStrikeRushBadge::OnRewardAnimationFinished() {
    if (rewardPanel) rewardPanel->SetActive(false);
    SetRewardsCount(_viewModel ? _viewModel->LastViewedUnclaimedRewardsCount() : 0);
}

// Launches from the spawn position, or from the badge itself when none is assigned. The callback
// keeps its own copy of the reward, since the parameter is only a reference, and it does not
// capture the badge, so the landing can be announced without it.
void UIStrikeRushBadge::AnimateRewardToHud(const RewardSettings& flying) {
    const float duration = animationsConfigSo->BadgeRewardToHudDuration();
    StrikeRushLogger::Log(fmt::format("Reward Animation Call with rewards: {} and duration {}", 1, duration));
    const Ref<Node> source = widgetSpawnPosition ? widgetSpawnPosition->GetNode() : GetNode();
    RewardAnimationUtils::ShowRewardsToHUD({flying}, source, duration, false,
                                           [flying] { OnAnimateRewardFinished.Raise(flying); });
}

void UIStrikeRushBadge::OnMultiplierAnimationEventTrigger(int multiplier) {
    SetMultiplier(multiplier);
}

// Both numbers are steps, so a higher one means a climb; an equal or lower one plays the reset
// sound. This relies on the view model still holding the old step as last viewed when the request
// comes.
Task<> UIStrikeRushBadge::HandleMultiplierAnimationRequested(int multiplier) {
    StrikeRushLogger::Log("Multiplier Animation: START");
    const bool climbs = multiplier > _viewModel->LastViewedMultiplier();
    // Puts the old factor back first, so that the label visibly changes when the new one is set at
    // the peak of the pop.
    SetMultiplier(_viewModel->LastViewedMultiplier());
    ISoundManager::PlaySFX(climbs ? animationsConfigSo->multiplierUpSound : animationsConfigSo->multiplierResetSound);
    const Ref<Node> label = multiplierLabel->GetNode();
    const Tween change = Tween::Sequence(Owner(this))
                             .Append(Tween::Scale(label, 1.6f, MultiplierPopSeconds).Ease(Ease::OutQuad))
                             .AppendCallback([this, multiplier] { OnMultiplierAnimationEventTrigger(multiplier); })
                             .Append(Tween::Scale(label, 1, MultiplierPopSeconds * 1.6f).Ease(Ease::OutBack));
    co_await change.Ended();
    StrikeRushLogger::Log("Multiplier Animation: COMPLETE");
}

} // namespace pitfold
