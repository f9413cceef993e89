#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"

namespace pitfold {

class CanvasGroup;
class RectTransform;

/// For a page that wants to know whether it is in view or next to it.
class ICarrouselScreen {
public:
    virtual ~ICarrouselScreen() = default;
    virtual void OnBecomeVisible() = 0;
    virtual void OnBecomeInvisible() = 0;
};

/// The row of home pages, each as wide as the screen, and the scenery that drifts by behind them. The footer moves it.
class UICarrousel : public Component, public IDragHandler {
public:
    /// How far the pages follow a full drag, and a drag past either end.
    static constexpr float SOFT_DELTA_UI_PIXEL = 400;
    static constexpr float SOFT_DELTA_UI_PIXEL_SIDES = 80;

    void Describe(Fields& fields) override;

    void OnIndexSelected(int index);
    /// Without the slide.
    void ForceSetSelectedIndex(int index);
    /// Goes `ratio` of the way to where the selected page and the drag want the row.
    void OnUpdate(float ratio, float softDelta);
    bool IsScreenSelected(Ref<Node> screen) const;

    /// Claiming sideways drags keeps a swipe that starts on a button from pressing it.
    bool WantsDrag(Vec2 direction) const override { return std::abs(direction.x) > std::abs(direction.y); }

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Home's decoration keeps still while a screen or popup is open over it.
    void HoldMotion();

    Ref<RectTransform> _container;
    std::vector<Ref<CanvasGroup>> _canvasGroups;
    Ref<CanvasGroup> _leftCanvasGroup;
    Ref<CanvasGroup> _rightCanvasGroup;
    Ref<RectTransform> _scenery;
    /// How far the scenery moves for each unit that the pages do.
    float _parallax = 0.15f;

    int _targetIndex = 0;
};

} // namespace pitfold
