#pragma once

#include "engine/scene/Component.h"
#include "game/tooltips/TooltipAxis.h"

namespace pitfold {

class ITooltipContentRenderer;
class RectTransform;
class TooltipLayoutConfig;
struct TooltipLayoutSettings;
struct TooltipViewModel;

/// A tooltip's frame: the panel that holds its content, and an arrow on any of its sides. Its node is the point that
/// the arrow comes from.
class TooltipController final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<ITooltipContentRenderer> renderer) { _contentRenderer = std::move(renderer); }
    void SetLayoutConfig(std::shared_ptr<TooltipLayoutConfig> config) { _currentLayoutConfig = std::move(config); }
    void SetContent(const TooltipViewModel& viewModel);
    /// Also hides the arrows, and forgets the layout configuration and the offsets.
    void ClearContent();
    Vec2 GetContentSize() const;

    /// The left arrow is that of a tooltip which sits to the left of its target.
    void SetArrowDirection(bool pointUp, TooltipAxis axis = {}, bool arrowPointsLeft = false);
    void SetArrowHorizontalPosition(float normalizedPosition);
    void SetArrowVerticalPosition(float normalizedPosition);
    void SetContentOffset(Vec2 offset);

private:
    void OnCreate() override;
    void ApplyLayoutSettings(const TooltipLayoutSettings& settings);
    void HideAllArrows();
    void SetVerticalArrow(bool pointsUp);
    void SetHorizontalArrow(bool pointsLeft);
    static void UpdateArrowAnchor(Ref<RectTransform> arrow, float normalizedPosition, int axis);
    void PlaceHolder();

    Ref<RectTransform> _contentHolder;
    Ref<RectTransform> _contentContainer;
    Ref<RectTransform> _arrowRectDown, _arrowRectUp, _arrowRectLeft, _arrowRectRight;
    float _horizontalArrowOffset = 15;

    std::shared_ptr<ITooltipContentRenderer> _contentRenderer;
    std::shared_ptr<TooltipLayoutConfig> _currentLayoutConfig;
    Vec2 _currentContentOffset;
    /// The room that the panel leaves for the arrow.
    Vec2 _currentArrowOffset;
};

} // namespace pitfold
