#pragma once

#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

/// Moves the rect "content" inside its parent, the viewport, by dragging and by the wheel.
class ScrollView : public Component, public IDragHandler {
public:
    void Describe(Fields& fields) override;

    Ref<RectTransform> Content() const { return _content; }
    Ref<RectTransform> Viewport() const;
    /// How much larger than the viewport the content is; never negative.
    Vec2 Range() const;

    /// 0 shows the left or the bottom end, 1 the right or the top. Setting it stops any movement.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float VerticalPosition() const { return NormalizedPosition().y; }
    void SetVerticalPosition(float position);
    float HorizontalPosition() const { return NormalizedPosition().x; }
    void SetHorizontalPosition(float position);

    void StopMovement();
    bool IsDragging() const { return _dragging; }

    bool Horizontal = false;
    bool Vertical = true;
    /// The player cannot scroll; code still can.
    bool Locked = false;
    bool Elastic = true;
    bool Inertia = true;
    Vec2 Velocity;

    /// With the normalised position.
    Event<Vec2> OnValueChanged;
    Event<> DragBegan;
    Event<> DragEnded;

    bool WantsDrag(Vec2 direction) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnWheel(float notches) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LateUpdate() override;
    bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    void SetPositionOn(int axis, float position);
    /// How far the content would have to move to be back within its limits, were it first moved by `shift`.
    Vec2 Overshoot(Vec2 shift = {}) const;
    void MoveContent(Vec2 shift);
    void Coast(float seconds);

    Ref<RectTransform> _content;
    bool _dragging = false;
    Vec2 _dragStart;
    Vec2 _contentAtDragStart;
    Vec2 _lastPosition;
};

} // namespace pitfold
