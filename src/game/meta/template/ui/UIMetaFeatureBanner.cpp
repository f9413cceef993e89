/*
 * Shows a feature as a banner and reports to its view model what the player does with it.
 * ShowAsync places the banner in the container, wires the button and countdown, and lets Refresh
 * choose between the invitation and the running event; HideAsync undoes this in stages. Two
 * subscription spans are kept because taps must stop when hiding begins, while the news that the
 * player joined is heard until hiding is done.
 */
#include "game/meta/template/ui/UIMetaFeatureBanner.h"

#include "core/Log.h"
#include "engine/ui/controls/Button.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/ui/home/collect/UITimer.h"

namespace pitfold {

using enum MetaFeatureStatus;

REGISTER_TYPE(UIMetaFeatureBannerView);
REGISTER_TYPE(UIMetaFeatureBanner);

MetaFeatureStatus MetaFeatureBannerViewModel::Status() const {
    return Model->GetCurrentFeatureStatus();
}

std::shared_ptr<Timer> MetaFeatureBannerViewModel::Timer() const {
    return Model->Timer;
}

void UIMetaFeatureBannerView::Describe(Fields& fields) {
    fields("_joinButton", JoinButton);
    fields("_timer", Timer, Mark::Optional);
}

void UIMetaFeatureBanner::Describe(Fields& fields) {
    fields("View", View);
    fields("_waitingOnboard", _waitingOnboard);
    fields("_ongoing", _ongoing);
}

void UIMetaFeatureBanner::Initialize(std::shared_ptr<IMetaFeatureBannerViewModel> viewModel) {
    _viewModel = std::dynamic_pointer_cast<MetaFeatureBannerViewModel>(viewModel);
    if (!_viewModel) throw std::bad_cast();
}

int UIMetaFeatureBanner::Priority() const {
    return Require(_viewModel, "the banner's view model")->Priority();
}

bool UIMetaFeatureBanner::CanShow() const {
    if (!_viewModel) return false;
    const MetaFeatureStatus status = _viewModel->Status();
    // These are the statuses for which Refresh has a look; for the others it hides the banner.
    return status == WaitingToOnboard || status == Ongoing || status == OngoingExpired;
}

Task<bool> UIMetaFeatureBanner::ShowAsync(Ref<RectTransform> container) {
    if (!CanShow()) co_return false;
    GetNode()->SetParent(container->GetNode(), Keep::LocalPose);
    Get<RectTransform>()->Fill();
    const Owner shown = _whileShown.Begin();
    View->JoinButton->OnClick.Subscribe(shown, this, &UIMetaFeatureBanner::OnJoinButtonClicked);
    if (View->Timer) {
        View->Timer->SetTimer(_viewModel->Timer());
        View->Timer->OnTimerEnd.Subscribe(shown, this, &UIMetaFeatureBanner::OnTimerFinished);
    }
    // This hook runs while the banner is still inactive; the one after OnShow picks the look
    // through Refresh.
    co_await ActionBeforeShow();
    SetActive(true);
    _viewModel->OnShow.Raise();
    co_await ActionAfterShow();
    _viewModel->OnOnboarded.Subscribe(_onboardingHeard.Begin(), this, &UIMetaFeatureBanner::OnOnboardedAsync);
    // Remembered for HideAsync, which needs to know whether the banner began as an invitation.
    _openedWaitingOnboard = _viewModel->Status() == WaitingToOnboard;
    co_return true;
}

Task<> UIMetaFeatureBanner::HideAsync() {
    // A banner that is already inactive raises neither OnHide nor OnDecline a second time.
    if (!GetNode()->IsActiveSelf()) co_return;
    _whileShown.End();
    co_await ActionBeforeHide();
    if (_viewModel) _viewModel->OnHide.Raise();
    SetActive(false);
    co_await ActionAfterHide();
    if (!_viewModel) co_return;
    // An invitation that goes away unanswered is a no.
    if (_openedWaitingOnboard && _viewModel->Status() == WaitingToOnboard) _viewModel->OnDecline.Raise();
    _onboardingHeard.End();
}

Task<> UIMetaFeatureBanner::Refresh() {
    switch (_viewModel->Status()) {
    case Hidden:
    case Locked:
    case Cooldown:
    case Finished:
    case CooldownFinished: return HideAsync();
    case WaitingToOnboard:
        _waitingOnboard->SetActive(true);
        _ongoing->SetActive(false);
        return {};
    case Ongoing:
    case OngoingExpired:
        _ongoing->SetActive(true);
        _waitingOnboard->SetActive(false);
        return {};
    default: return {};
    }
}

void UIMetaFeatureBanner::OnJoinButtonClicked() {
    if (_viewModel) _viewModel->OnJoin.Raise();
}

void UIMetaFeatureBanner::OnOnboardedAsync() {
    // Joining turns WaitingToOnboard into another status, so the look is chosen again while the
    // banner stays up. The guard logs an exception instead of passing it to whoever raised the
    // event.
    Log::Guarded([this] { (void)Refresh(); }, "a banner after its player joined");
}

} // namespace pitfold
