/*
 * Runs an `OnboardingPopup` as a screen of its own: opening it lifts the target and shows the
 * hand, and a routine moves the hand after the target each frame. Meanwhile the tracker's events
 * keep `_openedLater`, the list that decides whether the popup is hidden or shown. `Close` ends
 * all of this, whether called from outside or by the routine.
 */
#include "game/ui/widgets/onboarding/TutorialHandOverlay.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"

namespace pitfold {

REGISTER_TYPE(TutorialHandOverlay);

void TutorialHandOverlay::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_onboardingPopup", _onboardingPopup);
}

Task<> TutorialHandOverlay::OpenViewModel(std::shared_ptr<VM> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(viewModel);
    _onboardingPopup->SetObjectsToMoveForward({viewModel->Target});
    _onboardingPopup->Show(viewModel->OnOpen);
    // Opening again while a target is still tracked would otherwise leave two routines moving one
    // hand.
    _trackTargetRoutine.Stop();
    _trackTargetRoutine = StartRoutine(TrackTarget(viewModel->Target));
    _openedLater.clear();
    _pointing = true;
}

void TutorialHandOverlay::OnCreate() {
    UIScreensTracker::OnScreenOpened.Subscribe(this, &TutorialHandOverlay::OnOtherOpened);
    UIScreensTracker::OnScreenClosed.Subscribe(this, &TutorialHandOverlay::OnOtherClosed);
}

void TutorialHandOverlay::OnOtherOpened(Ref<IPopup> popup) {
    // This overlay may be announced as well, and must not count as something that covers it.
    if (!_pointing || !popup || popup == Ref<IPopup>(this)) return;
    if (std::ranges::find(_openedLater, popup) != _openedLater.end()) return;
    _openedLater.push_back(popup);
    // With two screens opened in turn, the first hides the hand and the second is just remembered.
    if (_openedLater.size() == 1) _onboardingPopup->Hide();
}

void TutorialHandOverlay::OnOtherClosed(Ref<IPopup> popup) {
    const bool covered = !_openedLater.empty();
    // References that have died are dropped too, or a popup destroyed without being announced
    // would keep the hand away.
    std::erase_if(_openedLater, [&](const Ref<IPopup>& later) { return !later || later == popup; });
    // `covered` keeps an unrelated closing from restarting the fade when nothing was in the way.
    // `OnOpen` is not passed again, so it belongs to the first showing.
    if (_pointing && covered && _openedLater.empty()) _onboardingPopup->Show();
}

void TutorialHandOverlay::Close() {
    _pointing = false;
    _openedLater.clear();
    _trackTargetRoutine.Stop();
    // Held here so that `OnClose` can still be called, whatever the base does with `ViewModel` on
    // closing.
    const std::shared_ptr<VM> viewModel = ViewModel;
    _onboardingPopup->Hide();
    UIScreenBaseOf::Close();
    if (viewModel && viewModel->OnClose) viewModel->OnClose();
}

Routine TutorialHandOverlay::TrackTarget(Ref<Node> target) {
    while (target && target->IsActive()) {
        const Ref<RectTransform> rect = target->Get<RectTransform>();
        _onboardingPopup->SetHandPosition(rect ? rect->WorldCenter() : target->Position());
        co_await NextFrame();
    }
    // The handle is emptied first, since `Close` stops the routine it holds, and that would be
    // this one while it is still running.
    _trackTargetRoutine = {};
    Close();
}

} // namespace pitfold
