#include "game/ui/widgets/onboarding/TutorialHandOverlay.h"

#include "engine/ui/RectTransform.h"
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
    _trackTargetRoutine.Stop();
    _trackTargetRoutine = StartRoutine(TrackTarget(viewModel->Target));
}

void TutorialHandOverlay::Close() {
    _trackTargetRoutine.Stop();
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
    _trackTargetRoutine = {};
    Close();
}

} // namespace pitfold
