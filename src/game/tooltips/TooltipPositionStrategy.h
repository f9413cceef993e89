#pragma once

#include "game/tooltips/TooltipAxis.h"

namespace pitfold {

class RectTransform;

namespace TooltipConstants {
/// What the controller accepts, and the narrower range that the strategies give.
inline constexpr float ARROW_MIN_NORMALIZED_POSITION = 0.05f;
inline constexpr float ARROW_MAX_NORMALIZED_POSITION = 0.95f;
inline constexpr float ARROW_CLAMPED_MIN_POSITION = 0.1f;
inline constexpr float ARROW_CLAMPED_MAX_POSITION = 0.9f;
/// Of half the tooltip's size.
inline constexpr float MAX_CONTENT_OFFSET_PERCENTAGE = 0.8f;
inline constexpr float ARROW_OFFSET_DETECTION_THRESHOLD = 0.01f;
inline constexpr float SIZE_STABILIZATION_THRESHOLD = 0.1f;
} // namespace TooltipConstants

/// What a tooltip points at. Like everything in this file it is in canvas units, from the screen's bottom left.
struct TooltipTarget {
    static TooltipTarget Of(const RectTransform& rect);

    Rect Box;
    Vec2 ScreenSize;
};

struct TooltipPositionResult {
    Vec2 Position;
    /// The tooltip hangs below its target.
    bool ArrowPointsUp = false;
    /// Along the tooltip's edge, from the left or the bottom.
    float ArrowNormalizedPosition = 0;
    /// How far the panel slides to stay on the screen.
    Vec2 ContentOffset;
    bool UseContentOffset = false;
    TooltipAxis Axis = TooltipAxis::Vertical;
    /// The tooltip sits to the left of its target.
    bool ArrowPointsLeft = false;
};

class ITooltipPositionStrategy {
public:
    virtual ~ITooltipPositionStrategy() = default;
    virtual TooltipPositionResult Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                            TooltipAxis axis = {}) const = 0;
};

/// Beside the target, on the side with more room.
namespace HorizontalTooltipCalculator {
TooltipPositionResult Calculate(const TooltipTarget& target, Vec2 tooltipSize, float horizontalOffset,
                                float screenEdgePadding);
}

enum class TooltipPosition { Above, Below, Auto };
ENUM_NAMES(TooltipPosition, Above, Below, Auto)

/// Above or below the target.
class SimpleTooltipPositionStrategy final : public ITooltipPositionStrategy {
public:
    void Describe(Fields& fields);
    TooltipPositionResult Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                    TooltipAxis axis = {}) const override;

private:
    bool DetermineVerticalPlacement(const TooltipTarget& target) const;
    bool AdjustForScreenBounds(bool above, float anchor, float height, float screenHeight) const;

    float _topOffset = 10;
    float _bottomOffset = 10;
    TooltipPosition _preferredPosition = TooltipPosition::Auto;
    float _screenEdgePadding = 20;
    /// Slides the panel at the screen's edge, instead of moving the whole tooltip.
    bool _useContentOffset = false;
};

enum class TooltipDirection { Auto, Above, Below, Left, Right };
ENUM_NAMES(TooltipDirection, Auto, Above, Below, Left, Right)
enum class ArrowAlignment { Auto, Center, Start, End };
ENUM_NAMES(ArrowAlignment, Auto, Center, Start, End)

/// On whichever of the four sides has room.
class EnhancedTooltipPositionStrategy final : public ITooltipPositionStrategy {
public:
    void Describe(Fields& fields);
    TooltipPositionResult Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                    TooltipAxis axis = {}) const override;

private:
    TooltipDirection DetermineActualDirection(const TooltipTarget& target, Vec2 tooltipSize) const;
    Vec2 CalculateIdealPosition(const Rect& target, TooltipDirection direction) const;
    float CalculateArrowPosition() const;

    TooltipDirection _preferredDirection = TooltipDirection::Auto;
    ArrowAlignment _arrowAlignment = ArrowAlignment::Center;
    float _topOffset = 20;
    float _bottomOffset = 20;
    float _leftOffset = 20;
    float _rightOffset = 20;
    float _screenEdgePadding = 20;
};

} // namespace pitfold
