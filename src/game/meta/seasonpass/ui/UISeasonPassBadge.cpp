/*
 * Shows the season pass button on the home screen and plays the player's progress from what was
 * last seen to what holds now. Initialize hands over the view model and Init paints its LastView
 * values, so the badge starts out showing the past. AnimateBadgeUpdate then moves the points and
 * the bar to the current values, recounts the rewards and saves. While the badge is enabled, the
 * view model's events refresh the count and the labels. Initialize must come first: without a view
 * model Init hides the badge and the animation ends at once.
 */
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/ui/home/collect/UITimer.h"

namespace pitfold {
namespace {

using BadgeState = SeasonPassBadgeViewModel::BadgeState;
// Each tween takes this long whatever the distance, so passing a milestone, which needs two, takes
// a full second.
constexpr float BarTweenSeconds = 0.5f;

// Turns keys into a bar fill from 0 to 1: 3 of 12 gives 0.25, and 15 of 12 is held at 1. A
// requirement of zero or less counts as met, which also avoids a division by zero.
float Ratio(int keys, int required) {
    if (required <= 0) return 1;
    return std::clamp(float(keys) / float(required), 0.0f, 1.0f);
}

} // namespace

REGISTER_TYPE(UISeasonPassBadge);
REGISTER_HANDLER(UISeasonPassBadge, Click);

void UISeasonPassBadge::Describe(Fields& fields) {
    fields("pendingRewardsGo", pendingRewardsGo);
    fields("pendingRewardsText", pendingRewardsText);
    fields("uiTimer", uiTimer);
    fields("metaButtonAnimation", metaButtonAnimation);
    fields("timerLabel", timerLabel);
    fields("enrollLabel", enrollLabel);
    fields("finishedLabel", finishedLabel);
    fields("claimLabel", claimLabel);
}

void UISeasonPassBadge::Initialize(std::shared_ptr<SeasonPassBadgeViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    _current = this;
    Init();
    // A node already active may have been through OnEnable before there was a view model, and that
    // call returned without subscribing.
    if (GetNode()->IsActive()) OnEnable();
}

void UISeasonPassBadge::Init() {
    _current = this;
    SetShouldBeVisible(_viewModel && _viewModel->ShouldShow());
    if (!_viewModel) return;
    uiTimer->Initialize(_viewModel->GetTimer());
    ShowPendingRewards(_viewModel->LastViewPendingRewards);
    SetBar(Ratio(_viewModel->LastViewKeys, _viewModel->PointsRequired()));
    RefreshLabels(_viewModel->State());
}

void UISeasonPassBadge::OnEnable() {
    UILegacyFeatureBadge::OnEnable();
    if (!_viewModel) return;
    // Bound to this enabling only, so that a badge enabled twice never hears twice.
    _viewModel->RewardClaimed.Subscribe(WhileEnabled(), [this] { RefreshPendingRewards(); });
    _viewModel->PremiumPassPurchased.Subscribe(WhileEnabled(), [this] { RefreshPendingRewards(); });
    _viewModel->StateChanged.Subscribe(WhileEnabled(), [this](BadgeState state) { RefreshLabels(state); });
}

void UISeasonPassBadge::OnDestroy() {
    UILegacyFeatureBadge::OnDestroy();
    // A newer badge may have taken the slot before this one is destroyed, and its entry must stay.
    if (_current == Ref<UISeasonPassBadge>(this)) _current = {};
}

void UISeasonPassBadge::ShowPendingRewards(int count) {
    // Set before the labels are refreshed, because RefreshLabels reads this node's active flag to
    // choose between the claim label and the timer label.
    pendingRewardsGo->SetActive(count > 0);
    pendingRewardsText->SetPlainText(fmt::format("{}", count));
    if (_viewModel) RefreshLabels(_viewModel->State());
}

void UISeasonPassBadge::RefreshPendingRewards() {
    if (!_viewModel) return;
    ShowPendingRewards(_viewModel->PendingRewards());
    _viewModel->UpdateLastViewPendingRewards();
}

void UISeasonPassBadge::RefreshLabels(BadgeState state) {
    SetShouldBeVisible(state != BadgeState::NotAvailable && _viewModel && _viewModel->ShouldShow());
    const bool running = state == BadgeState::SeasonPassRunning;
    uiTimer->GetNode()->SetActive(running);
    enrollLabel->SetActive(state == BadgeState::WaitingEnroll);
    finishedLabel->SetActive(state == BadgeState::Finished);
    const bool claim = running && pendingRewardsGo->IsActiveSelf();
    claimLabel->SetActive(claim);
    timerLabel->SetActive(running && !claim);
}

void UISeasonPassBadge::SetBar(float fill) {
    if (metaButtonAnimation) metaButtonAnimation->SetValueRaw(fill);
}

Task<> UISeasonPassBadge::TweenBar(float from, float to) {
    // Ends at once when there is no bar or the badge is inactive, so AnimateBadgeUpdate still
    // reaches its bookkeeping.
    if (!metaButtonAnimation || !GetNode()->IsActive()) co_return;
    co_await metaButtonAnimation->AnimateProgressBarRaw(from, to, BarTweenSeconds);
}

void UISeasonPassBadge::Click() {
    OnSeasonPassBadgeClicked.Raise();
}

MetaFeatureBadgePosition UISeasonPassBadge::Position() const {
    return SeasonPassServices::Tunables()->GetMetaFeatureBadgePosition(std::string("season_pass"));
}

Task<> UISeasonPassBadge::AnimateBadgeUpdate() {
    if (!GetNode()->IsActive() || !_viewModel) co_return;
    // This copy keeps one view model alive across the waits, even if Initialize replaces the
    // member meanwhile.
    const std::shared_ptr<SeasonPassBadgeViewModel> viewModel = _viewModel;
    const int required = viewModel->PointsRequired();
    if (viewModel->LastViewTotalPoints != viewModel->CurrentTotalPoints() && metaButtonAnimation) {
        const auto done = std::make_shared<bool>(false);
        metaButtonAnimation->AnimateProgress("Season Pass", viewModel->LastViewTotalPoints, viewModel->CurrentTotalPoints(),
                                             false, {}, [viewModel, done] {
                                                 viewModel->RestartPoints();
                                                 *done = true;
                                             });
        SetBar(Ratio(viewModel->LastViewKeys, required));
        while (!*done) co_await NextFrame();
    }
    // Within one milestone a single tween is enough: with 10 required, going from 3 keys to 7
    // moves the bar from 0.3 to 0.7. Once the milestone has changed, the bar fills up and starts
    // over: from 8 keys to 2 it runs 0.8 to 1, then 0 to 0.2.
    if (viewModel->CurrentMilestone() == viewModel->LastViewMilestone) {
        if (viewModel->LastViewKeys != viewModel->CurrentKeys()) {
            co_await TweenBar(Ratio(viewModel->LastViewKeys, required), Ratio(viewModel->CurrentKeys(), required));
            viewModel->UpdateLastViewKeys();
        }
    } else {
        co_await TweenBar(Ratio(viewModel->LastViewKeys, required), 1);
        co_await TweenBar(0, Ratio(viewModel->CurrentKeys(), required));
    }
    viewModel->UpdateLastViewPendingRewards();
    ShowPendingRewards(viewModel->LastViewPendingRewards);
    RefreshLabels(viewModel->State());
    // Saved last, so that the values marked as seen above are included.
    viewModel->Save();
    SeasonPassLogger::Log("Animating badge update finish.");
}

} // namespace pitfold
