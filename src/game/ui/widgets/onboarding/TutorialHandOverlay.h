#pragma once

#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class OnboardingPopup;

struct TutorialHandViewModel : IScreenViewModel {
    Ref<Node> Target;
};

/// Points a hand at a node and follows it. It closes itself when the node is no longer active.
class TutorialHandOverlay final : public UIScreenBaseOf<TutorialHandViewModel> {
public:
    using VM = TutorialHandViewModel;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void Close() override;

private:
    Routine TrackTarget(Ref<Node> target);

    Ref<OnboardingPopup> _onboardingPopup;
    RoutineHandle _trackTargetRoutine;
};

} // namespace pitfold
