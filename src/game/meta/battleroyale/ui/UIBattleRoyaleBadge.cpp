/*
 * Shows the state of the battle royale on a home screen badge and moves its progress bar.
 * Initialize binds a view model and puts the bar at the last shown progress; from then on its
 * OnRefresh event redraws the badge through RefreshState. CheckAnimations and
 * CheckAutoPopupOpensAsync first refresh the view model and the look, then animate the bar or let
 * the view model open popups. Without a view model the badge stays hidden.
 */
#include "game/meta/battleroyale/ui/UIBattleRoyaleBadge.h"

#include "core/Log.h"
#include "engine/scene/Handlers.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/ui/BattleRoyaleBadgeViewModel.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/util/async/Timer.h"

namespace pitfold {

REGISTER_TYPE(UIBattleRoyaleBadge);
REGISTER_HANDLER(UIBattleRoyaleBadge, Click);

void UIBattleRoyaleBadge::Describe(Fields& fields) {
    fields("metaButtonAnimation", metaButtonAnimation);
    fields("uiTimer", uiTimer);
    fields("redIndicator", redIndicator);
    fields("enrollLabel", enrollLabel);
    fields("timerLabel", timerLabel);
    fields("progressBar", progressBar);
    fields("finishedLabel", finishedLabel);
    fields("progressBarAnimationDuration", progressBarAnimationDuration);
}

MetaFeatureBadgePosition UIBattleRoyaleBadge::Position() const {
    return BattleRoyaleServices::Tunables()->GetMetaFeatureBadgePosition("battle_royale");
}

void UIBattleRoyaleBadge::Initialize(std::shared_ptr<BattleRoyaleBadgeViewModel> viewModel) {
    try {
        // Beginning a new span ends what was heard from the former view model, so a replaced one
        // no longer redraws this badge.
        const Owner bound = _bound.Begin();
        _viewModel = std::move(viewModel);
        if (_viewModel) {
            _viewModel->OnRefresh.Subscribe(bound, this, &UIBattleRoyaleBadge::RefreshState);
            // The bar starts from the progress shown before, not the current one. RefreshState
            // leaves it there during a run, so CheckAnimations has a distance to cover.
            metaButtonAnimation->SetValueRaw(_viewModel->LastProgression());
        }
        RefreshState();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void UIBattleRoyaleBadge::RefreshState() {
    if (!_viewModel) return SetShouldBeVisible(false);
    using enum BattleRoyaleBadgeState;
    // The rows below fill these flags by position, so a flag added or moved here must be added or
    // moved in each row.
    struct Look {
        bool shown, red, enroll, timer, bar, finished, resetBar;
    };
    Look look{};
    switch (_viewModel->CachedBadgeState) {
    case NotAvailable: look = {false, false, false, false, false, false, false}; break;
    case WaitingToEnrollPopupNotOpened: look = {true, true, true, false, false, false, true}; break;
    case WaitingToEnrollPopupOpened: look = {true, false, true, false, false, false, true}; break;
    case BattleRoyaleOngoing:
    // An ongoing run is the one shown look that doesn't reset the bar; CheckAnimations moves it
    // and reports the end itself.
    case BattleRoyaleOngoingExpired: look = {true, false, false, true, true, false, false}; break;
    case BattleRoyaleCooldown: look = {true, false, false, true, false, false, true}; break;
    case BattleRoyaleFinishedRewardNotClaimed:
    case BattleRoyaleFinishedRewardClaimed:
    case BattleRoyaleFinishedExpired: look = {true, false, false, false, false, true, true}; break;
    default: throw std::out_of_range("CachedBadgeState");
    }
    SetShouldBeVisible(look.shown);
    // A hidden badge has nothing to play, so the animation is reported as finished at once and the
    // widgets are left as they were.
    if (!look.shown) return _viewModel->OnBadgeAnimationFinished();
    redIndicator->SetActive(look.red);
    enrollLabel->SetActive(look.enroll);
    uiTimer->SetEnabled(look.timer);
    uiTimer->GetNode()->SetActive(look.timer);
    // The timer is detached with null in looks without a countdown, so it doesn't go on following
    // the old one.
    uiTimer->SetTimer(look.timer ? _viewModel->CachedTimer : nullptr);
    timerLabel->SetActive(look.timer);
    progressBar->SetActive(look.bar);
    finishedLabel->SetActive(look.finished);
    if (look.resetBar) {
        metaButtonAnimation->SetValueRaw(0);
        _viewModel->OnBadgeAnimationFinished();
    }
}

Task<> UIBattleRoyaleBadge::CheckAnimations() {
    if (!_viewModel) {
        SetShouldBeVisible(false);
        co_return;
    }
    _viewModel->TryRefresh(false);
    RefreshState();
    // RefreshState has already dealt with the other states by resetting or hiding, so just the two
    // ongoing ones go on to animate.
    const auto state = _viewModel->CachedBadgeState;
    if (state != BattleRoyaleBadgeState::BattleRoyaleOngoing && state != BattleRoyaleBadgeState::BattleRoyaleOngoingExpired)
        co_return;
    co_await NextFrame();
    co_await metaButtonAnimation->AnimateProgressBarRaw(_viewModel->LastProgression(), _viewModel->Progression(),
                                                        progressBarAnimationDuration);
    // Reported after the wait, since the animation's starting value comes from the view model's
    // last progression.
    _viewModel->OnBadgeAnimationFinished();
}

Task<> UIBattleRoyaleBadge::CheckAutoPopupOpensAsync() {
    if (!_viewModel) {
        SetShouldBeVisible(false);
        co_return;
    }
    _viewModel->TryRefresh(false);
    RefreshState();
    co_await _viewModel->CheckAutoPopupOpens();
}

void UIBattleRoyaleBadge::Click() {
    if (_viewModel) _viewModel->OnBadgeClick();
}

} // namespace pitfold
