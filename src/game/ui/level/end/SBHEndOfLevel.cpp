/*
 * Slides the panel off to the left when hidden and only then ends the closing. That leaves the
 * panel at -1500, so opening centres it again before the base class shows the popup.
 */
#include "game/ui/level/end/SBHEndOfLevel.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

REGISTER_TYPE(SBHEndOfLevel);

void SBHEndOfLevel::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_tivvyContainer", _tivvyContainer);
}

void SBHEndOfLevel::CenterPanel() {
    Tween::Kill(_tivvyContainer);
    _tivvyContainer->SetAnchoredPosition({});
}

void SBHEndOfLevel::Open() {
    CenterPanel();
    UIPopup::Open();
}

void SBHEndOfLevel::Hide() {
    constexpr float OffScreen = -1500;
    constexpr float SlideSeconds = 0.2f;
    // The state changes before the slide starts, so the popup counts as closing for the whole 0.2
    // seconds.
    _state = States::Closing;
    CenterPanel();
    UiTween::AnchoredMoveX(_tivvyContainer, OffScreen, SlideSeconds).Ease(Ease::InBack).Target(this).OnComplete([this] {
        EndClose();
    });
}

} // namespace pitfold
