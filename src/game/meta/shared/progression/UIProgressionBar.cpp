/*
 * Shows progress towards one milestone at a time, with its reward beside the bar, and replays what
 * the player has missed since the last look. Initialize draws the last viewed state;
 * AnimateProgress then fills the bar through each affected milestone and swaps the reward picture
 * between them. The count itself runs in CountUpEachFrame, which, like ProgressFill, is a free
 * function that the milestone bar uses too. The view model is read again as the animation goes on,
 * so its answers must stay consistent until the end.
 */
#include "game/meta/shared/progression/UIProgressionBar.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/anim/Tween.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/shared/progression/UIProgressionBarAnimationsConfigSo.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {

REGISTER_TYPE(UIProgressionBar);

// The share of the bar to fill, from 0 to 1: 30 of 120 gives 0.25, and 150 of 120 gives 1. A
// maximum of 0 or less counts as full, which also avoids a division by zero.
float ProgressFill(float points, int max) {
    if (max <= 0) return 1;
    return std::clamp(points / float(max), 0.0f, 1.0f);
}

void UIProgressionBar::Describe(Fields& fields) {
    fields("progressBar", _progressBar);
    fields("progressText", _progressText);
    fields("rewardWidget", _rewardWidget);
    fields("rewardParticles", _rewardParticles, Mark::Optional);
    fields("rewardsCompletedSprite", _rewardsCompletedSprite);
    fields("animationsConfig", _animationsConfig);
}

void UIProgressionBar::Initialize(std::shared_ptr<IProgressionBarViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    const ProgressionBarMilestone milestone = _viewModel->LastViewedMilestone();
    // Without a last viewed milestone the maximum is 0, so the bar is drawn full.
    SetProgress(_viewModel->LastViewedProgress(), milestone ? milestone->PointsRequired() : 0);
    if (_viewModel->HasCompletedAndViewedAllMilestones())
        SetCompletedAllRewards();
    else if (milestone)
        SetRewards(*milestone);
    StopRewardParticles();
}

void UIProgressionBar::SetProgress(int points, int max) {
    SetProgress(points, max, ProgressFill(float(points), max));
}

void UIProgressionBar::SetProgress(int points, int max, float fill) {
    _progressBar->SetValue(fill);
    _progressText->SetPlainText(fmt::format("{}/{}", std::min(points, max), max));
}

// For the first drawing, without animation. A milestone without rewards leaves the widget's
// picture as it was.
void UIProgressionBar::SetRewards(const IProgressionBarMilestone& milestone) {
    if (!milestone.Rewards().empty()) RewardsListView::SetReward(_rewardWidget, milestone.Rewards().front());
}

void UIProgressionBar::SetNextRewards(const IProgressionBarMilestone& next) {
    _rewardWidget->AnimateAndSetNextRewards(next.Rewards());
}

void UIProgressionBar::SetCompletedAllRewards() {
    _rewardWidget->SetReward(_rewardsCompletedSprite, "");
}

void UIProgressionBar::PlayRewardParticlesBurst() {
    if (!_rewardParticles) return;
    // Stopped first, so that a burst still running from the previous milestone starts over.
    _rewardParticles->Stop();
    _rewardParticles->GetNode()->SetActive(true);
    _rewardParticles->Play();
}

void UIProgressionBar::StopRewardParticles() {
    if (!_rewardParticles) return;
    _rewardParticles->Stop();
    _rewardParticles->GetNode()->SetActive(false);
}

// Counts in a straight line and calls `show` once a frame with the exact value and its whole part.
// From 10 to 20 in 2 seconds, at 0.5 seconds the value is 12.5 and 12 is shown. The sound plays
// when the whole number changes, so at most once a frame, however many points that frame skips.
Task<> CountUpEachFrame(Owner owner, int start, int target, float duration,
                        std::function<void(int shown, float value)> show) {
    float elapsed = 0;
    int lastShown = start;
    // The owner is checked again after each frame's wait, before `show` can touch an object that
    // was destroyed meanwhile.
    while (elapsed < duration && owner.IsAlive()) {
        elapsed += Time::Delta();
        // The last frame usually overshoots the duration; the clamp makes it land on the target
        // itself.
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        const float value = float(start) + float(target - start) * t;
        const int shown = int(std::floor(value));
        if (shown != lastShown) {
            HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Progression_BarFill);
            lastShown = shown;
        }
        show(shown, value);
        co_await NextFrame();
    }
}

Task<> UIProgressionBar::FillPointsBarAnimation(int start, int target, int max, float duration) {
    if (start == target) {
        SetProgress(start, max);
        co_await NextFrame();
        co_return;
    }
    co_await CountUpEachFrame(this, start, target, duration,
                              [this, max](int shown, float value) { SetProgress(shown, max, ProgressFill(value, max)); });
}

// Despite its name, `onComplete` runs in the middle: after the punch and the shrink, before the
// widget grows back. The particles start together with the sequence and are put away when it ends.
Task<> UIProgressionBar::AnimateReward(Action onComplete) {
    const UIProgressionBarAnimationsConfigSo& config = *_animationsConfig;
    const Ref<Node> widget = _rewardWidget->GetNode();
    const Tween swap =
        Tween::Sequence(widget)
            .Append(Tween::PunchScale(widget, Vec3(config.soloProgressionPunchScale), config.soloProgressionPunchDuration,
                                      config.soloProgressionPunchVibrato, config.soloProgressionPunchElasticity))
            .AppendInterval(config.soloProgressionScaleOutDelay)
            .Append(Tween::Scale(widget, 0.0f, config.soloProgressionScaleOutDuration)
                        .Ease(config.soloProgressionScaleOutEase))
            // The reward changes while it cannot be seen.
            .AppendCallback(std::move(onComplete))
            .Append(Tween::Scale(widget, 1.0f, config.soloProgressionScaleInDuration)
                        .Ease(config.soloProgressionScaleInEase));
    PlayRewardParticlesBurst();
    co_await swap;
    StopRewardParticles();
}

bool UIProgressionBar::Reached(const IProgressionBarMilestone& milestone) const {
    // A milestone passed since the last look may have been claimed meanwhile, as a feature's flows claim them between
    // two openings of its screen: it was reached all the same, and the bar fills through it to the progress of now.
    return _viewModel->IsCompleted(milestone) || _viewModel->IsClaimed(milestone);
}

// One affected milestone fills part of the bar or all of it; several are played in turn. With
// three, of which the last is current, the bar fills from the last viewed progress to the end of
// the first, from 0 to the end of the second, then from 0 to the current progress.
Task<> UIProgressionBar::AnimateProgress(int totalPointsAdded, std::vector<ProgressionBarMilestone> affected,
                                         Action onCompleteAnimation) {
    const UIProgressionBarAnimationsConfigSo& config = *_animationsConfig;
    co_await Delay(int64_t(config.delayBeforeAnimationStarts * 1000));
    const auto finish = [&] {
        if (onCompleteAnimation) onCompleteAnimation();
    };
    if (affected.empty()) {
        finish();
        co_return;
    }

    if (affected.size() == 1) {
        const int max = _viewModel->LastViewedMilestone()->PointsRequired();
        // `totalPointsAdded` is used as the point at which the fill ends, not as an increase: from
        // 3 with a value of 8, the bar runs from 3 to 8.
        co_await FillPointsBarAnimation(_viewModel->LastViewedProgress(), totalPointsAdded, max,
                                        config.soloProgressionPartialFillBar);
        // A sole milestone that was reached leads to the completed picture, so while the ladder
        // goes on, the caller has to list the next milestone too.
        if (Reached(*affected.front())) co_await AnimateReward([this] { SetCompletedAllRewards(); });
        finish();
        co_return;
    }

    for (size_t i = 0; i < affected.size(); ++i) {
        const IProgressionBarMilestone& milestone = *affected[i];
        const bool last = i + 1 == affected.size();
        // Holds the next milestone by value, because the swap runs later, inside an animation that
        // this loop does not await.
        const auto swapToNext = [this, last, next = last ? nullptr : affected[i + 1]] {
            if (last)
                SetCompletedAllRewards();
            else
                SetNextRewards(*next);
        };
        // With several affected, the first is taken as passed without asking the view model.
        if (i == 0) {
            co_await FillPointsBarAnimation(_viewModel->LastViewedProgress(), milestone.PointsRequired(),
                                            milestone.PointsRequired(), config.soloProgressionFullFillBar);
        } else if (_viewModel->IsActive(milestone)) {
            co_await FillPointsBarAnimation(0, _viewModel->CurrentProgress(), milestone.PointsRequired(),
                                            config.soloProgressionPartialFillBar);
            // The current milestone is not finished, so its reward stays in place.
            continue;
        } else if (Reached(milestone)) {
            co_await FillPointsBarAnimation(0, milestone.PointsRequired(), milestone.PointsRequired(),
                                            config.soloProgressionFullFillBar);
        } else {
            // Neither current nor reached: nothing to fill and no reward to swap.
            continue;
        }
        (void)AnimateReward(swapToNext);
        // The pace is set by this delay, not by the end of the reward animation; the next fill may
        // start while the widget is still changing.
        co_await Delay(int64_t(config.soloProgressionFillProgressDelay * 1000));
    }
    finish();
}

} // namespace pitfold
