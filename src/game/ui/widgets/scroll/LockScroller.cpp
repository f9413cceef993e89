/*
 * Judges each drag once, when its travel first passes the dead zone, and switches the scroll
 * view's own axis flag on or off by the result. The flag then stands until the pointer is
 * released, which switches it on again for the next drag.
 */
#include "engine/input/Input.h"
#include "engine/ui/controls/ScrollView.h"

namespace pitfold {

/// Lets the scroll view on its node move only when a drag starts out along its own axis.
class LockScroller final : public Component {
public:
    void Describe(Fields& fields) override { fields("deadzoneSize", _deadzoneSize); }

private:
    void OnCreate() override {
        _scrollRect = Get<ScrollView>();
        // Read once and kept, because `OwnAxis` later clears this same flag, which then no longer
        // tells the direction.
        _isVertical = _scrollRect->Vertical;
    }

    void Update() override {
        const Vec2 travel = Input::PointerPosition() - _touchStart;
        if (Input::WasPointerPressed()) {
            _touchStart = Input::PointerPosition();
        } else if (Input::IsPointerDown() && !_isScrolling && glm::length(travel) > _deadzoneSize) {
            _isScrolling = true;
            // In a vertical view a travel of (3, 8) leaves the axis on, while (8, 3) and an even
            // (5, 5) switch it off.
            OwnAxis() = (std::abs(travel.y) > std::abs(travel.x)) == _isVertical;
        } else if (Input::WasPointerReleased()) {
            _isScrolling = false;
            OwnAxis() = true;
        }
    }

    bool& OwnAxis() { return _isVertical ? _scrollRect->Vertical : _scrollRect->Horizontal; }

    /// In pixels.
    float _deadzoneSize = 1;
    Ref<ScrollView> _scrollRect;
    bool _isScrolling = false;
    Vec2 _touchStart;
    bool _isVertical = true;
};
REGISTER_TYPE(LockScroller);

} // namespace pitfold
