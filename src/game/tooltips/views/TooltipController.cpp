/*
 * Runs a tooltip's frame: it pads the content, hands it to the renderer, shows one arrow and
 * shifts the panel to suit. The panel's position is the sum of a content offset and an arrow
 * offset, kept apart so that either can change without losing the other. Initialize must supply a
 * renderer before SetContent, and SetLayoutConfig a layout if the defaults aren't wanted.
 * ClearContent readies the frame for its next use.
 */
#include "game/tooltips/views/TooltipController.h"

#include "engine/ui/layout/LayoutGroup.h"
#include "game/tooltips/TooltipPositionStrategy.h"
#include "game/tooltips/config/TooltipLayoutConfig.h"
#include "game/tooltips/views/TooltipContentRenderer.h"

namespace pitfold {

REGISTER_TYPE(TooltipController);

void TooltipController::Describe(Fields& fields) {
    fields("_contentHolder", _contentHolder);
    fields("_contentContainer", _contentContainer);
    fields("_arrowRectDown", _arrowRectDown, Mark::Optional);
    fields("_arrowRectUp", _arrowRectUp, Mark::Optional);
    fields("_arrowRectLeft", _arrowRectLeft, Mark::Optional);
    fields("_arrowRectRight", _arrowRectRight, Mark::Optional);
    fields("_horizontalArrowOffset", _horizontalArrowOffset);
}

void TooltipController::OnCreate() {
    // The container must be assigned, as it is used unchecked here; only the arrows are optional.
    if (!_contentContainer->Get<VerticalLayout>())
        Log::Warning(
            "No vertical layout group was found on the content container; layout configuration will not work.");
}

// Padding and spacing go in before the items, so that a layout rebuild at the end of rendering
// already uses them.
void TooltipController::SetContent(const TooltipViewModel& viewModel) {
    if (!_contentRenderer) return Log::Error("TooltipController not initialized with content renderer!");
    if (_currentLayoutConfig) {
        ApplyLayoutSettings(
            _currentLayoutConfig->GetLayoutSettings(TooltipLayoutConfig::DetermineContentType(viewModel)));
    } else {
        Log::Warning("TooltipLayoutConfig not provided by TooltipManager. Using default layout settings.");
        ApplyLayoutSettings(TooltipLayoutSettings::DefaultReward());
    }
    _contentRenderer->RenderContent(viewModel, _contentContainer->GetNode());
}

void TooltipController::ClearContent() {
    if (_contentRenderer) _contentRenderer->ClearContent(_contentContainer->GetNode());
    // Both offsets must be zero before PlaceHolder, which adds them up.
    _currentContentOffset = _currentArrowOffset = {};
    PlaceHolder();
    HideAllArrows();
    ApplyLayoutSettings(TooltipLayoutSettings::DefaultReward());
    // The renderer is kept but the layout isn't, so the next user has to set one again or gets the
    // default with a warning.
    _currentLayoutConfig = nullptr;
}

Vec2 TooltipController::GetContentSize() const {
    return _contentContainer->Size();
}

// A horizontal axis ignores pointUp, and a vertical one ignores arrowPointsLeft. PlaceHolder comes
// last because choosing an arrow changes the offset that it reads.
void TooltipController::SetArrowDirection(bool pointUp, TooltipAxis axis, bool arrowPointsLeft) {
    HideAllArrows();
    if (axis == TooltipAxis::Horizontal)
        SetHorizontalArrow(arrowPointsLeft);
    else
        SetVerticalArrow(pointUp);
    PlaceHolder();
}

// Moves both arrows, shown or not, so it may be called before or after the direction is set.
void TooltipController::SetArrowHorizontalPosition(float normalizedPosition) {
    UpdateArrowAnchor(_arrowRectDown, normalizedPosition, 0);
    UpdateArrowAnchor(_arrowRectUp, normalizedPosition, 0);
}

void TooltipController::SetArrowVerticalPosition(float normalizedPosition) {
    UpdateArrowAnchor(_arrowRectLeft, normalizedPosition, 1);
    UpdateArrowAnchor(_arrowRectRight, normalizedPosition, 1);
}

void TooltipController::SetContentOffset(Vec2 offset) {
    _currentContentOffset = offset;
    PlaceHolder();
}

void TooltipController::ApplyLayoutSettings(const TooltipLayoutSettings& settings) {
    const Ref<VerticalLayout> layout = _contentContainer->Get<VerticalLayout>();
    if (!layout) return;
    // The layout takes left, top, right, bottom, while the settings are declared left, right, top,
    // bottom.
    layout->SetPadding({float(settings.PaddingLeft), float(settings.PaddingTop), float(settings.PaddingRight),
                        float(settings.PaddingBottom)});
    layout->SetSpacing(Vec2(float(settings.Spacing)));
}

void TooltipController::HideAllArrows() {
    for (const Ref<RectTransform>& arrow : {_arrowRectDown, _arrowRectUp, _arrowRectLeft, _arrowRectRight})
        if (arrow) arrow->SetActive(false);
}

// The pivot puts the panel's edge at the node. A down arrow 30 high also gives an offset of {0,
// 15}; an up arrow, or a missing one, gives {0, 0}.
void TooltipController::SetVerticalArrow(bool pointsUp) {
    const Ref<RectTransform> arrow = pointsUp ? _arrowRectUp : _arrowRectDown;
    if (arrow) arrow->SetActive(true);
    _contentHolder->SetPivot({0.5f, pointsUp ? 1 : 0});
    _currentArrowOffset = {0, arrow && !pointsUp ? arrow->Height() / 2 : 0};
}

void TooltipController::SetHorizontalArrow(bool pointsLeft) {
    const Ref<RectTransform> arrow = pointsLeft ? _arrowRectLeft : _arrowRectRight;
    if (!arrow) return;
    arrow->SetActive(true);
    _contentHolder->SetPivot({pointsLeft ? 1 : 0, 0.5f});
    // With the default of 15, a left arrow puts the panel's pivot at x 1 and shifts it by -15; a
    // right arrow uses x 0 and +15.
    _currentArrowOffset = {pointsLeft ? -_horizontalArrowOffset : _horizontalArrowOffset, 0};
}

// Axis 0 is x and 1 is y. The other axis keeps its anchors.
void TooltipController::UpdateArrowAnchor(Ref<RectTransform> arrow, float normalizedPosition, int axis) {
    if (!arrow) return;
    Vec2 min = arrow->AnchorMin();
    Vec2 max = arrow->AnchorMax();
    // Equal anchors pin the arrow to one point instead of stretching it, and the clamp keeps that
    // point within the arrow limits.
    min[axis] = max[axis] = Math::Clamp(normalizedPosition, TooltipConstants::ARROW_MIN_NORMALIZED_POSITION,
                                        TooltipConstants::ARROW_MAX_NORMALIZED_POSITION);
    arrow->SetAnchors(min, max);
}

void TooltipController::PlaceHolder() {
    _contentHolder->SetAnchoredPosition(_currentContentOffset + _currentArrowOffset);
}

} // namespace pitfold
