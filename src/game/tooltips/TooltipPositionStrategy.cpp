/*
 * Works out where a tooltip goes, which way its arrow points and how far its panel slides, from
 * the target's box, the tooltip's size and the screen's size. Both strategies pass a horizontal
 * request to `HorizontalTooltipCalculator`; otherwise each picks a side, puts the anchor a set gap
 * beyond that edge of the target, and then corrects for the screen's borders. `ShiftOnScreen`
 * finds that correction and `CalculateContentOffset` caps it. The calculations change no state,
 * but the tooltip's size must have settled beforehand, since the corrections depend on it.
 */
#include "game/tooltips/TooltipPositionStrategy.h"

#include "engine/ui/Canvas.h"

namespace pitfold {
namespace {

using namespace TooltipConstants;

// These serve both as limits for the arrow of a tooltip that was moved and as the fixed places for
// `Start` and `End`.
constexpr float ArrowNearStart = 0.15f;
constexpr float ArrowNearEnd = 0.85f;

/// How far a tooltip centred on `position` must move along `axis` to be on the screen. One that is too large keeps its
/// left or its top edge in view.
float ShiftOnScreen(Vec2 position, Vec2 size, Vec2 screen, float padding, int axis) {
    // A positive value means that the edge breaks into the padding. With a padding of 20, a size
    // of 200 centred on 50 starts at -50, so this is 70 and the tooltip must move by +70.
    const float offLowEdge = padding - (position[axis] - size[axis] / 2);
    const float offHighEdge = position[axis] + size[axis] / 2 - (screen[axis] - padding);
    // When both edges are off, the axis decides. On a screen 1000 high, a height of 1100 centred
    // on 500 gives 70 for both; the vertical axis skips this return and moves by -70, which puts
    // the top edge at 980.
    if (offLowEdge > 0 && (axis == 0 || offHighEdge <= 0)) return offLowEdge;
    return offHighEdge > 0 ? -offHighEdge : 0;
}

Vec2 CalculateContentOffset(Vec2 position, Vec2 size, Vec2 screen, float padding, int axis) {
    const float limit = MAX_CONTENT_OFFSET_PERCENTAGE * size[axis] / 2;
    Vec2 offset;
    offset[axis] = Math::Clamp(ShiftOnScreen(position, size, screen, padding, axis), -limit, limit);
    return offset;
}

} // namespace

// Dividing by the canvas scale turns pixels into canvas units: at a scale of 2, a box from 200 to
// 400 becomes 100 to 200. `TooltipService::PositionTooltip` multiplies the result back.
TooltipTarget TooltipTarget::Of(const RectTransform& rect) {
    const Rect pixels = rect.WorldRect();
    const float scale = Canvas::ScaleFactor();
    return {Rect::FromMinMax(pixels.Min() / scale, pixels.Max() / scale), Canvas::ScreenSize() / scale};
}

TooltipPositionResult HorizontalTooltipCalculator::Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                                             float horizontalOffset, float screenEdgePadding) {
    const Vec2 center = target.Box.Center();
    // Compares the room left and right of the target's centre; a target exactly in the middle gets
    // its tooltip on the right.
    const bool onLeft = center.x > target.ScreenSize.x - center.x;
    const Vec2 position(onLeft ? target.Box.x - horizontalOffset : target.Box.Max().x + horizontalOffset, center.y);
    const Vec2 offset = CalculateContentOffset(position, tooltipSize, target.ScreenSize, screenEdgePadding, 1);
    // The arrow goes on pointing at the target while the panel slides.
    const float arrow = std::abs(offset.y) > ARROW_OFFSET_DETECTION_THRESHOLD ? 0.5f - offset.y / tooltipSize.y : 0.5f;
    // The arrow moves against the slide: at a height of 200, a slide of +30 gives 0.5 - 0.15 =
    // 0.35. A height of zero caps the slide at zero, so the threshold also avoids dividing by it.
    return {.Position = position,
            .ArrowNormalizedPosition = Math::Clamp(arrow, ARROW_CLAMPED_MIN_POSITION, ARROW_CLAMPED_MAX_POSITION),
            .ContentOffset = offset,
            .UseContentOffset = true,
            .Axis = TooltipAxis::Horizontal,
            .ArrowPointsLeft = onLeft};
}

void SimpleTooltipPositionStrategy::Describe(Fields& fields) {
    fields("_topOffset", _topOffset);
    fields("_bottomOffset", _bottomOffset);
    fields("_preferredPosition", _preferredPosition);
    fields("_screenEdgePadding", _screenEdgePadding);
    fields("_useContentOffset", _useContentOffset);
}

TooltipPositionResult SimpleTooltipPositionStrategy::Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                                               TooltipAxis axis) const {
    // This strategy has no side offsets, so `_topOffset` serves as the gap beside the target.
    if (axis == TooltipAxis::Horizontal)
        return HorizontalTooltipCalculator::Calculate(target, tooltipSize, _topOffset, _screenEdgePadding);

    const bool above = DetermineVerticalPlacement(target);
    TooltipPositionResult result{.ArrowNormalizedPosition = 0.5f, .UseContentOffset = _useContentOffset};
    result.Position = {target.Box.Center().x, above ? target.Box.Max().y + _topOffset : target.Box.y - _bottomOffset};
    result.ArrowPointsUp = !AdjustForScreenBounds(above, result.Position.y, tooltipSize.y, target.ScreenSize.y);
    if (_useContentOffset) {
        result.ContentOffset =
            CalculateContentOffset(result.Position, tooltipSize, target.ScreenSize, _screenEdgePadding, 0);
    } else if (const float shift =
                   ShiftOnScreen(result.Position, tooltipSize, target.ScreenSize, _screenEdgePadding, 0);
               shift != 0) {
        // Here the whole tooltip moves, by the full shift and without the cap, so the arrow has to
        // make up for it. A shift of -60 at a width of 300 puts the arrow at 0.5 + 0.2 = 0.7.
        result.Position.x += shift;
        result.ArrowNormalizedPosition = Math::Clamp(0.5f - shift / tooltipSize.x, ArrowNearStart, ArrowNearEnd);
    }
    return result;
}

// A fixed preference wins without a look at the room. For `Auto`, a box from 600 to 700 on a
// screen 1000 high has 300 above and 600 below, so the answer is below; a tie also goes below.
bool SimpleTooltipPositionStrategy::DetermineVerticalPlacement(const TooltipTarget& target) const {
    if (_preferredPosition != TooltipPosition::Auto) return _preferredPosition == TooltipPosition::Above;
    return target.ScreenSize.y - target.Box.Max().y > target.Box.y;
}

bool SimpleTooltipPositionStrategy::AdjustForScreenBounds(bool above, float anchor, float height,
                                                          float screenHeight) const {
    return above ? anchor + height / 2 <= screenHeight - _screenEdgePadding : anchor - height / 2 < _screenEdgePadding;
}

void EnhancedTooltipPositionStrategy::Describe(Fields& fields) {
    fields("_preferredDirection", _preferredDirection);
    fields("_arrowAlignment", _arrowAlignment);
    fields("_topOffset", _topOffset);
    fields("_bottomOffset", _bottomOffset);
    fields("_leftOffset", _leftOffset);
    fields("_rightOffset", _rightOffset);
    fields("_screenEdgePadding", _screenEdgePadding);
}

TooltipPositionResult EnhancedTooltipPositionStrategy::Calculate(const TooltipTarget& target, Vec2 tooltipSize,
                                                                 TooltipAxis axis) const {
    if (axis == TooltipAxis::Horizontal)
        return HorizontalTooltipCalculator::Calculate(target, tooltipSize, _leftOffset, _screenEdgePadding);

    const TooltipDirection direction = DetermineActualDirection(target, tooltipSize);
    const Vec2 position = CalculateIdealPosition(target.Box, direction);
    // The panel slides across the direction in which it was placed: vertically when beside the
    // target, horizontally when above or below it.
    const int slidingAxis = direction == TooltipDirection::Left || direction == TooltipDirection::Right ? 1 : 0;
    return {.Position = position,
            .ArrowPointsUp = direction == TooltipDirection::Below,
            .ArrowNormalizedPosition = CalculateArrowPosition(),
            .ContentOffset =
                CalculateContentOffset(position, tooltipSize, target.ScreenSize, _screenEdgePadding, slidingAxis),
            .UseContentOffset = true};
}

// A preferred direction is returned without checking that it fits. The result is never `Auto`.
TooltipDirection EnhancedTooltipPositionStrategy::DetermineActualDirection(const TooltipTarget& target,
                                                                           Vec2 tooltipSize) const {
    if (_preferredDirection != TooltipDirection::Auto) return _preferredDirection;
    struct Side {
        TooltipDirection Direction;
        float Room, Need;
    };
    const Vec2 center = target.Box.Center();
    // Room is counted from the target's centre, and need is half the tooltip plus padding and gap.
    // A height of 200 with the default 20 for each needs 100 + 20 + 20 = 140.
    const Vec2 need = tooltipSize / 2.0f + _screenEdgePadding;
    const std::array<Side, 4> sides{{{TooltipDirection::Above, target.ScreenSize.y - center.y, need.y + _topOffset},
                                     {TooltipDirection::Below, center.y, need.y + _bottomOffset},
                                     {TooltipDirection::Left, center.x, need.x + _leftOffset},
                                     {TooltipDirection::Right, target.ScreenSize.x - center.x, need.x + _rightOffset}}};
    // The order of `sides` matters: the loop takes it in opposite pairs, so left and right are
    // considered only if neither above nor below fits. Within a pair the roomier side that fits
    // wins, and a tie goes to the second.
    for (size_t pair = 0; pair < sides.size(); pair += 2) {
        const Side& first = sides[pair];
        const Side& second = sides[pair + 1];
        const bool secondFits = second.Room >= second.Need;
        if (first.Room >= first.Need && (!secondFits || first.Room > second.Room)) return first.Direction;
        if (secondFits) return second.Direction;
    }
    // Nothing fits, so the side with the most room is taken, and the earliest one in the list on a
    // tie.
    return std::ranges::max_element(sides, {}, &Side::Room)->Direction;
}

Vec2 EnhancedTooltipPositionStrategy::CalculateIdealPosition(const Rect& target, TooltipDirection direction) const {
    const Vec2 center = target.Center();
    switch (direction) {
    case TooltipDirection::Above: return {center.x, target.Max().y + _topOffset};
    case TooltipDirection::Below: return {center.x, target.y - _bottomOffset};
    case TooltipDirection::Left: return {target.x - _leftOffset, center.y};
    case TooltipDirection::Right: return {target.Max().x + _rightOffset, center.y};
    default: return center;
    }
}

// `Auto` and `Center` both give the middle.
float EnhancedTooltipPositionStrategy::CalculateArrowPosition() const {
    if (_arrowAlignment == ArrowAlignment::Start) return ArrowNearStart;
    return _arrowAlignment == ArrowAlignment::End ? ArrowNearEnd : 0.5f;
}

} // namespace pitfold
