#pragma once

#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class OnboardingPopup;

struct TutorialHandViewModel : IScreenViewModel {
    Ref<Node> Target;
};

/// Points a hand at a node and follows it. It closes itself when the node is no longer active. A screen or popup that
/// opens after it is not drawn over: the hand and its dimming step aside until every such one has closed.
class TutorialHandOverlay final : public UIScreenBaseOf<TutorialHandViewModel> {
public:
    using VM = TutorialHandViewModel;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void Close() override;

private:
    void OnCreate() override;
    Routine TrackTarget(Ref<Node> target);
    void OnOtherOpened(Ref<IPopup> popup);
    void OnOtherClosed(Ref<IPopup> popup);

    Ref<OnboardingPopup> _onboardingPopup;
    RoutineHandle _trackTargetRoutine;
    bool _pointing = false;
    /// Those opened since the hand showed, and still open.
    std::vector<Ref<IPopup>> _openedLater;
};

} // namespace pitfold
