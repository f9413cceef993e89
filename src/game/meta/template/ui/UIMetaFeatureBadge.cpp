/*
 * Draws a feature's home button from its view model and plays the progress gained since the last
 * visit. Init binds the badge to the view model, whose OnDataCached event then triggers Refresh;
 * that picks one look for the status, and Apply switches the nodes to match. The look shows the
 * bar at its last seen value, and a task queued on the view model later moves it to the new one.
 * Taps go back to the view model unless a locked badge can show its hint instead.
 */
#include "game/meta/template/ui/UIMetaFeatureBadge.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/meta/template/ui/MetaFeatureBadgeViewModel.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/ui/home/collect/UITimer.h"

namespace pitfold {

using enum MetaFeatureStatus;

REGISTER_TYPE(UIMetaFeatureBadge);

void UIMetaFeatureBadge::Describe(Fields& fields) {
    fields("_button", _button);
    fields("_icon", _icon);
    fields("_greyedOutIcon", _greyedOutIcon);
    fields("_highlightBadge", _highlightBadge);
    fields("_rewardsBadge", _rewardsBadge);
    fields("_rewardsLabel", _rewardsLabel);
    fields("_uiTimer", _uiTimer);
    fields("_startCta", _startCta);
    fields("_claimCta", _claimCta);
    fields("_finishedCta", _finishedCta);
    fields("_unlockAtLevelText", _unlockAtLevelText);
    fields("_unlockAtLevelLocale", _unlockAtLevelLocale);
    fields("_hasProgressBar", _hasProgressBar);
    fields("_progressBarAnimationDuration", _progressBarAnimationDuration);
    fields("_showClaimWhenRewardsAvailable", _showClaimWhenRewardsAvailable);
    fields("_showRewardsAmountWhenAvailable", _showRewardsAmountWhenAvailable);
    fields("badgeAnimation", badgeAnimation, Mark::Optional);
}

// Without a view model the badge reports a default position, so it can be asked before Init.
MetaFeatureBadgePosition UIMetaFeatureBadge::Position() const {
    return _viewModel ? _viewModel->BadgePosition : MetaFeatureBadgePosition{};
}

void UIMetaFeatureBadge::Init(std::shared_ptr<IMetaFeatureBadgeViewModel> viewModel) {
    InitOnClick();
    // The cast yields null for any other kind of view model, and the throw then comes before
    // anything is subscribed to it.
    _viewModel = std::dynamic_pointer_cast<MetaFeatureBadgeViewModel>(viewModel);
    if (!_viewModel) throw std::bad_cast();
    // Beginning a new span ends what an earlier Init had subscribed, so a badge given another view
    // model no longer hears the old one.
    _viewModel->OnDataCached.Subscribe(_bound.Begin(), this, &UIMetaFeatureBadge::Refresh);
    // The reference is checked when the task is started, not when it is queued, so a badge that
    // has gone by then contributes an empty task.
    _viewModel->ProcessHomeAnimationsTasks.push_back([self = Ref<UIMetaFeatureBadge>(this)]() -> Task<> {
        return self ? self->ProcessAnimationsAsync() : Task<>();
    });
    Refresh();
}

void UIMetaFeatureBadge::InitOnClick() {
    // Clearing first keeps a repeated call from stacking handlers, but it also drops handlers that
    // others have put on this button.
    _button->OnClick.Clear();
    _button->OnClick.Subscribe(this, &UIMetaFeatureBadge::OnClick);
}

void UIMetaFeatureBadge::OnClick() {
    // A locked feature has nothing to open: its badge says at which level it opens.
    if (_viewModel->FeatureStatus == Locked && UILockedBadgeHint::Show(GetNode())) return;
    (void)_viewModel->OnBadgeClickAsync();
}

void UIMetaFeatureBadge::Refresh() {
    const MetaFeatureBadgeViewModel& model = *_viewModel;
    // The widget is given a timer only when it differs from the one it holds, as a refresh can
    // come often with the same countdown.
    if (_uiTimer->GetTimer() != model.Timer()) _uiTimer->SetTimer(model.Timer());
    const bool claim = model.PendingRewardsAmount >= 1 && _showClaimWhenRewardsAvailable;
    switch (model.FeatureStatus) {
    // Hidden returns without Apply, so the icons and labels keep their previous state under the
    // invisible badge.
    case Hidden: SetShouldBeVisible(false); return;
    case Locked: return Apply({.GreyedIcon = true, .BarFill = 0.0f});
    // The countdown and the start label exclude each other: the timer shows until the player can
    // start.
    case WaitingToOnboard:
        return Apply({.Icon = true,
                      .Highlight = model.ShouldHighlight,
                      .Timer = !model.CanStart,
                      .Start = model.CanStart,
                      .BarFill = 0.0f});
    case Ongoing:
        // With 3 pending rewards and _showClaimWhenRewardsAvailable set, the claim label takes the
        // place of both timer and highlight. The bar gets the second half of NormalizedProgress,
        // the old value from which AnimateBadgeAsync starts.
        return Apply({.Icon = true,
                      .Highlight = model.ShouldHighlight && !claim,
                      .Timer = !claim,
                      .Claim = claim,
                      .BarFill = model.NormalizedProgress.second});
    case Cooldown:
    case CooldownFinished: return Apply({.Icon = true, .Timer = true, .BarFill = 0.0f});
    case Finished:
    case OngoingExpired:
        // With automatic claiming there is nothing to tap for, so the finished label replaces the
        // claim label.
        if (model.ShouldViewFinishedBadgeWithRewards())
            return Apply({.Icon = true,
                          .Highlight = model.ShouldHighlight,
                          .Claim = !model.ShouldAutoClaimRewards,
                          .Finished = model.ShouldAutoClaimRewards,
                          .BarFill = 1.0f});
        if (model.ShouldViewFinishedBadgeWithoutRewards())
            return Apply({.Icon = true, .Highlight = model.ShouldHighlight, .Finished = true, .BarFill = 1.0f});
        // A finished badge that has been seen stays as it is, in the columns or out of them.
        if (ShouldBeVisible()) Apply({.Icon = true, .Finished = true, .BarFill = 1.0f});
        return;
    default: throw std::out_of_range(fmt::format("No badge look for the status {}", int(model.FeatureStatus)));
    }
}

// Flags that a look leaves out are false, so each call also switches off what the previous look
// had on. The rewards badge is not part of the look and depends on the pending amount and its own
// setting.
void UIMetaFeatureBadge::Apply(const Look& look) {
    SetShouldBeVisible(look.Icon || look.GreyedIcon);
    _icon->SetActive(look.Icon);
    _greyedOutIcon->SetActive(look.GreyedIcon);
    _highlightBadge->SetActive(look.Highlight);
    // A look may ask for the countdown while the model has no timer; the widget then stays off.
    _uiTimer->GetNode()->SetActive(look.Timer && _uiTimer->GetTimer());
    _startCta->SetActive(look.Start);
    _claimCta->SetActive(look.Claim);
    _finishedCta->SetActive(look.Finished);
    _rewardsBadge->SetActive(_viewModel->PendingRewardsAmount >= 1 && _showRewardsAmountWhenAvailable);
    _rewardsLabel->SetPlainText(fmt::to_string(_viewModel->PendingRewardsAmount));
    // This tests whether a fill was given, not whether it is above zero: 0.0 empties the bar,
    // while a look without a fill leaves it alone.
    if (_hasProgressBar && badgeAnimation && look.BarFill) badgeAnimation->SetValueRaw(*look.BarFill);
    if (!look.GreyedIcon) return;
    UILockedBadgeHint::SetLevel(GetNode(), _viewModel->MinLevel);
    (void)ShowUnlockLevel();
}

Task<> UIMetaFeatureBadge::ShowUnlockLevel() {
    // The format is read once the refresh has returned, as a localized text may take a moment.
    co_await NextFrame();
    if (_viewModel) _unlockAtLevelText->SetPlainText(_unlockAtLevelLocale.Format(_viewModel->MinLevel));
}

// Other statuses have no progress to play, so they finish at once.
Task<> UIMetaFeatureBadge::ProcessAnimationsAsync() {
    if (_viewModel->FeatureStatus == Ongoing || _viewModel->FeatureStatus == OngoingExpired)
        co_await AnimateBadgeAsync();
}

Task<> UIMetaFeatureBadge::AnimateBadgeAsync() {
    co_await NextFrame();
    MetaFeatureBadgeViewModel& model = *_viewModel;
    // The flag is read after the frame has passed, so a badge already animated by then does not
    // play again.
    if (model.BadgeAnimationDone) co_return;
    if (model.CollectedSpecialItems > 0 && badgeAnimation)
        co_await badgeAnimation->AnimateSpecialItemsAsync(model.AnimationTagName, model.CollectedSpecialItems,
                                                          model.BadgePosition.Column == ColumnType::Right, false);
    if (_hasProgressBar && badgeAnimation) {
        // The pair holds the new value first and the old one second. Both are copied out before
        // CacheLastSeenValues runs, so the animation keeps its starting point.
        const auto [to, from] = model.NormalizedProgress;
        model.CacheLastSeenValues();
        // The floor is about 9.5e-7, and the relative part exceeds it only when the larger value
        // is above roughly 0.95. Going from 0.5 to 0.5000001 therefore sets the bar directly,
        // while 0.5 to 0.6 is animated.
        const float tolerance =
            std::max(1e-6f * std::max(std::abs(from), std::abs(to)), 8 * std::numeric_limits<float>::epsilon());
        if (std::abs(from - to) < tolerance)
            badgeAnimation->SetValueRaw(to);
        else
            co_await badgeAnimation->AnimateProgressBarRaw(from, to, _progressBarAnimationDuration);
    }
    // Reported last, after the items and the bar have finished, and also when the badge has
    // neither.
    model.OnBadgeAnimated();
}

void UIMetaFeatureBadge::OnDestroy() {
    UIMetaFeatureBadgeBase::OnDestroy();
    if (_button) _button->OnClick.Clear();
    _bound.End();
    // This empties the view model's whole list, including the task that Init queued for this
    // badge.
    if (_viewModel) _viewModel->ProcessHomeAnimationsTasks.clear();
}

} // namespace pitfold
