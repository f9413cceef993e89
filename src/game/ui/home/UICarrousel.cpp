/*
 * Slides the row of home pages to the selected one, offset by the drag under way, and moves the
 * scenery along at a fraction of the distance. `OnIndexSelected` sets only the target and the
 * visibility of pages; the row itself moves in `OnUpdate`, which must be called repeatedly for the
 * slide to finish.
 */
#include "game/ui/home/UICarrousel.h"

#include "engine/scene/MotionHold.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

REGISTER_TYPE(UICarrousel);

void UICarrousel::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_canvasGroups", _canvasGroups);
    fields("_leftCanvasGroup", _leftCanvasGroup, Mark::Optional);
    fields("_rightCanvasGroup", _rightCanvasGroup, Mark::Optional);
    fields("_scenery", _scenery);
    fields("_parallax", _parallax);
}

void UICarrousel::OnEnable() {
    UIScreensTracker::OnScreenOpened.Subscribe(WhileEnabled(), this, &UICarrousel::HoldMotion);
    UIScreensTracker::OnScreenClosed.Subscribe(WhileEnabled(), this, &UICarrousel::HoldMotion);
    // A screen may be open already when this is enabled, and no event would tell of it.
    HoldMotion();
}

void UICarrousel::OnDisable() {
    MotionHold::Hold(*GetNode(), false);
}

void UICarrousel::HoldMotion() {
    // Asking for the count, not tracking single events, keeps the hold in place until the last of
    // several screens has closed.
    MotionHold::Hold(*GetNode(), UIScreensTracker::OpenedScreensCount() > 0);
}

void UICarrousel::OnIndexSelected(int index) {
    const int count = int(_canvasGroups.size());
    _targetIndex = index;
    if (_leftCanvasGroup) _leftCanvasGroup->Alpha = index == 0 ? 1 : 0;
    if (_rightCanvasGroup) _rightCanvasGroup->Alpha = index == count - 1 ? 1 : 0;

    for (int page = 0; page < count; ++page) {
        // The neighbours stay visible too, since a drag can bring them into view. At index 2,
        // pages 1 to 3 show. A page that stays near is told again on each selection, so
        // `OnBecomeVisible` has to bear repeats.
        const bool isNear = std::abs(index - page) < 2;
        const Ref<CanvasGroup> group = _canvasGroups[size_t(page)];
        group->Alpha = isNear ? 1 : 0;
        if (const auto screen = group->Get<ICarrouselScreen>())
            isNear ? screen->OnBecomeVisible() : screen->OnBecomeInvisible();
    }
}

void UICarrousel::ForceSetSelectedIndex(int index) {
    OnIndexSelected(index);
    OnUpdate(1, 0);
}

void UICarrousel::OnUpdate(float ratio, float softDelta) {
    const int lastIndex = int(_canvasGroups.size()) - 1;
    const bool isPastEnd = softDelta > 0 ? _targetIndex == 0 : _targetIndex == lastIndex;
    const float reach = isPastEnd ? SOFT_DELTA_UI_PIXEL_SIDES : SOFT_DELTA_UI_PIXEL;
    const float pageWidth = _container->Width();
    // Dragging right is positive and pages lie at negative offsets. With pages 1000 wide, page 2
    // and a drag of 0.5, the target is 200 - 2000 = -1800; on page 0 the same drag gives just 80.
    const float target = Math::Clamp(SOFT_DELTA_UI_PIXEL * softDelta, -reach, reach) - pageWidth * float(_targetIndex);

    const float current = _container->AnchoredPosition().x;
    // Easing alone would only creep towards the target, so the last half unit is jumped.
    const float x = std::abs(target - current) < 0.5f ? target : Math::Lerp(current, target, ratio);
    if (x == current) return;
    _container->SetAnchoredPosition({x, 0});
    // The scenery is centred when the middle page is: with five pages 1000 wide, page 2 gives
    // (-2000 + 2000) * 0.15 = 0, and page 0 gives 300.
    _scenery->SetAnchoredPosition({(x + pageWidth * float(lastIndex) / 2) * _parallax, 0});
}

bool UICarrousel::IsScreenSelected(Ref<Node> screen) const {
    return _targetIndex < std::ssize(_canvasGroups) && _canvasGroups[size_t(_targetIndex)]->GetNode() == screen;
}

} // namespace pitfold
