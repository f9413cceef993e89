/*
 * Sizes and places a container within its canvas, once at the start and again whenever the
 * canvas's root is resized. Each axis either spans the root or shrinks by how much narrower the
 * window is than the design.
 */
#include "game/ui/widgets/layout/UIRatioRescale.h"

#include "engine/ui/Canvas.h"
#include "game/ui/widgets/layout/AspectRatioHandler.h"

namespace pitfold {

REGISTER_TYPE(UIRatioRescale);

void UIRatioRescale::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_verticalAnchor", _verticalAnchor);
    fields("_horizontalAnchor", _horizontalAnchor);
}

void UIRatioRescale::Start() {
    if (const Ref<Canvas> canvas = GetInParents<Canvas>())
        canvas->Root()->Get<RectTransform>()->Resized.Subscribe(this, &UIRatioRescale::Rescale);
    Rescale();
}

void UIRatioRescale::Rescale() {
    const Ref<Canvas> canvas = GetInParents<Canvas>();
    if (!canvas) return;
    const Vec2 screen = canvas->Root()->Get<RectTransform>()->Size();
    // A ratio of 0.45 against 0.5625 gives 0.8. The cap at 1 keeps a wider window from enlarging
    // the box.
    const float narrowing = std::min(AspectRatioHandler::AspectRatio() / DEFAULT_RATIO, 1.0f);
    const Vec2 size = screen * Vec2(_horizontalAnchor == HorizontalAnchor::FullWidth ? 1 : narrowing,
                                    _verticalAnchor == VerticalAnchor::FullHeight ? 1 : narrowing);
    const float side = _verticalAnchor == VerticalAnchor::Top ? 1 : _verticalAnchor == VerticalAnchor::Bottom ? -1 : 0;
    _container->SetSize(size);
    // Half of the height left over: with 1000 units of screen and a box of 800, `Top` moves it up
    // by 100 and `Bottom` down by 100. At full height nothing is left over, so the offset is 0.
    _container->SetAnchoredPosition({0, side * (screen.y - size.y) / 2});
}

} // namespace pitfold
