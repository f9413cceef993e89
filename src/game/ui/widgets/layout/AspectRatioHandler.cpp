/*
 * Sorts the window's ratio into a band and fires that band's event. The search needs bounds that
 * never fall from one range to the next, which OnAfterRead ensures once content is read.
 * Synchronize runs on enabling and on each size change, and fires even if the band is the same as
 * before.
 */
#include "game/ui/widgets/layout/AspectRatioHandler.h"

#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"

namespace pitfold {

REGISTER_TYPE(AspectRatioHandler);

void AspectRatioHandler::RatioEvent::Describe(Fields& fields) {
    fields("MaxAspectRatio", MaxAspectRatio);
    fields("OnAspectRatioChanged", OnAspectRatioChanged);
}

float AspectRatioHandler::AspectRatio() {
    return Canvas::ScreenSize().x / Canvas::ScreenSize().y;
}

void AspectRatioHandler::Describe(Fields& fields) {
    fields("_minimumAspectRatio", _minimumAspectRatio);
    fields("OnAspectRatioLesserOrEqual", OnAspectRatioLesserOrEqual);
    fields("OnAspectRatioGreater", OnAspectRatioGreater);
    fields("_ranges", _ranges);
}

void AspectRatioHandler::OnAfterRead() {
    float bound = _minimumAspectRatio;
    // Raises each bound to at least the one before: with a minimum of 1, bounds of 0.8, 1.5 and
    // 1.2 become 1, 1.5 and 1.5.
    for (RatioEvent& range : _ranges)
        bound = range.MaxAspectRatio = std::max(range.MaxAspectRatio, bound);
}

void AspectRatioHandler::OnEnable() {
    Display::SizeChanged.Subscribe(WhileEnabled(), this, &AspectRatioHandler::Synchronize);
    Synchronize();
}

void AspectRatioHandler::Synchronize() {
    const float ratio = AspectRatio();
    if (ratio <= _minimumAspectRatio) return OnAspectRatioLesserOrEqual.Invoke(*this);
    // The first bound above the ratio wins, so a ratio of exactly 1.5 passes a range that ends at
    // 1.5.
    const auto band =
        std::ranges::find_if(_ranges, [ratio](const RatioEvent& range) { return range.MaxAspectRatio > ratio; });
    (band == _ranges.end() ? OnAspectRatioGreater : band->OnAspectRatioChanged).Invoke(*this);
}

} // namespace pitfold
