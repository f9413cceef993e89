/*
 * Shifts the content within the viewport. Dragging, the wheel, setting a position and coasting all
 * end in MoveContent, which raises OnValueChanged. Overshoot tells how far a shift would break the
 * limits, and its callers decide whether to stretch, spring back or stop there. During a drag
 * LateUpdate measures Velocity; afterwards Coast uses it up and turns ticking off until a movement
 * or a resize wakes the view again.
 */
#include "engine/ui/controls/ScrollView.h"

#include "engine/ui/layout/Layout.h"

namespace pitfold {

REGISTER_TYPE(ScrollView);

namespace {

/// The share of its speed that a flung view keeps after a second.
constexpr float SpeedKept = 0.135f;
constexpr float SpringSeconds = 0.1f;
constexpr float RestSpeed = 5;
constexpr float UnitsPerNotch = 140;
/// How fast the measured speed follows the finger, per second.
constexpr float SpeedTracking = 14;

/// How far the content follows a pull beyond its end: ever less, and never out of the view.
float Stretched(float pull, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 400, a pull of 100 moves the content by about 48, and no pull moves it by 400
    // or more.
    return (1 - 1 / (std::abs(pull) * 0.55f / viewSize + 1)) * viewSize * Math::Sign(pull);
}

} // namespace

void ScrollView::Describe(Fields& fields) {
    fields("content", _content);
    fields("horizontal", Horizontal);
    fields("vertical", Vertical);
    fields("locked", Locked);
    fields("elastic", Elastic);
    fields("inertia", Inertia);
}

Ref<RectTransform> ScrollView::Viewport() const {
    return RectTransform::Of(_content->GetNode()->Parent());
}

Vec2 ScrollView::Range() const {
    return glm::max(_content->Size() - Viewport()->Size(), Vec2(0));
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 range = Range();
    const Vec2 hidden =
        Viewport()->LocalRect().Min() - _content->LocalRect().Min() - Vec2(_content->GetNode()->LocalPosition());
    // An axis without range cannot be divided by; it reports the left or the top end.
    return {range.x > 0 ? hidden.x / range.x : 0, range.y > 0 ? hidden.y / range.y : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (Horizontal) SetPositionOn(0, position.x);
    if (Vertical) SetPositionOn(1, position.y);
}

void ScrollView::SetVerticalPosition(float position) {
    SetPositionOn(1, position);
}

void ScrollView::SetHorizontalPosition(float position) {
    SetPositionOn(0, position);
}

void ScrollView::SetPositionOn(int axis, float position) {
    // Sizes must be up to date before Range and NormalizedPosition are read.
    Layout::RebuildNow();
    if (!std::isfinite(position)) return;
    Vec2 shift;
    // With a range of 600, going from 1 to 0.5 moves the content up by 300, which shows what lies
    // lower down.
    shift[axis] = (NormalizedPosition()[axis] - position) * Range()[axis];
    Velocity[axis] = 0;
    MoveContent(shift);
}

void ScrollView::StopMovement() {
    Velocity = {};
}

bool ScrollView::WantsDrag(Vec2 direction) const {
    return !Locked && Scrolls(std::abs(direction.x) > std::abs(direction.y) ? 0 : 1);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    _dragging = true;
    // Takes the point before this event's movement, so that the distance which started the drag is
    // not lost.
    _dragStart = Viewport()->ScreenToLocal(event.Position - event.Delta);
    _contentAtDragStart = _lastPosition = _content->AnchoredPosition();
    Velocity = {};
    SetTicking(true);
    DragBegan.Raise();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging || Locked) return;
    // Measured from the start of the drag rather than from the last event, so the damping beyond
    // an end does not add up from event to event.
    Vec2 shift =
        _contentAtDragStart + Viewport()->ScreenToLocal(event.Position) - _dragStart - _content->AnchoredPosition();
    const Vec2 overshoot = Overshoot(shift);
    for (int axis : {0, 1}) {
        const float slack = Elastic ? Stretched(overshoot[axis], Viewport()->Size()[axis]) : 0;
        // Adding the overshoot lands on the limit, and taking off the slack lets it give. With 100
        // too far in a view of 400, the overshoot is -100 and the slack about -48, so the content
        // rests some 48 beyond.
        shift[axis] = Scrolls(axis) ? shift[axis] + overshoot[axis] - slack : 0;
    }
    MoveContent(shift);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (!std::exchange(_dragging, false)) return;
    if (!Inertia) Velocity = {};
    DragEnded.Raise();
}

bool ScrollView::OnWheel(float notches) {
    if (Locked || (!Vertical && !Horizontal)) return false;
    const Vec2 shift = (Vertical ? Vec2(0, -1) : Vec2(1, 0)) * notches * UnitsPerNotch;
    Velocity = {};
    // The wheel stops dead at the limits, even when the view is elastic.
    MoveContent(shift + Overshoot(shift));
    return true;
}

void ScrollView::OnEnable() {
    // A new size can leave the content outside its limits, and only a ticking view brings it back.
    const auto wake = [this] { SetTicking(true); };
    _content->Resized.Subscribe(this, wake);
    Viewport()->Resized.Subscribe(this, wake);
    wake();
}

void ScrollView::OnDisable() {
    _dragging = false;
    Velocity = {};
    if (!_content) return;
    _content->Resized.Unsubscribe(this);
    Viewport()->Resized.Unsubscribe(this);
}

void ScrollView::LateUpdate() {
    const float seconds = Time::UnscaledDelta();
    // Without elapsed time there is no speed to measure, and the division below would fail.
    if (seconds <= 0) return;
    if (!_dragging) return Coast(seconds);
    const Vec2 position = _content->AnchoredPosition();
    // Blends towards the newest speed, by about 0.23 at 60 frames a second. A finger that rests
    // before letting go lets the speed die down, so the content is not flung.
    Velocity =
        Math::Lerp(Velocity, (position - std::exchange(_lastPosition, position)) / seconds, seconds * SpeedTracking);
}

Vec2 ScrollView::Overshoot(Vec2 shift) const {
    const Rect view = Viewport()->LocalRect();
    const Rect content = _content->LocalRect();
    const Vec2 min = content.Min() + Vec2(_content->GetNode()->LocalPosition()) + shift;
    Vec2 overshoot;
    for (int axis : {0, 1}) {
        if (!Scrolls(axis)) continue;
        // Content that is smaller than the view rests where its pivot says.
        const float spare = view.Size()[axis] - content.Size()[axis];
        // For a view from 0 to 400 and content 1000 high, the content's lower edge may lie between
        // -600 and 0. Content 300 high with its pivot at 1 has only one place, 100, against the
        // top.
        const float highest = view.Min()[axis] + std::max(spare, 0.0f) * _content->Pivot()[axis];
        overshoot[axis] = Math::Clamp(min[axis], highest + std::min(spare, 0.0f), highest) - min[axis];
    }
    return overshoot;
}

void ScrollView::MoveContent(Vec2 shift) {
    // Nothing moved, so there is no event and the view is not woken.
    if (shift == Vec2()) return;
    _content->SetAnchoredPosition(_content->AnchoredPosition() + shift);
    SetTicking(true);
    OnValueChanged.Raise(NormalizedPosition());
}

void ScrollView::Coast(float seconds) {
    Layout::RebuildNow();
    const Vec2 overshoot = Overshoot();
    constexpr float NearEnough = 0.5f;
    if (glm::length(Velocity) < RestSpeed && glm::length(overshoot) < NearEnough) {
        Velocity = {};
        MoveContent(overshoot);
        // Must follow MoveContent, which turns ticking on again whenever it moves something.
        return SetTicking(false);
    }
    Vec2 shift;
    for (int axis : {0, 1}) {
        if (Elastic && overshoot[axis] != 0) {
            // The spring takes over the fling's speed and updates it, so running past an end turns
            // smoothly into the way back.
            shift[axis] = Math::SmoothDamp(0, overshoot[axis], Velocity[axis], SpringSeconds, seconds);
        } else {
            // The power makes the slowing independent of the frame rate: half a second leaves
            // about 0.37 of the speed, in however many frames.
            Velocity[axis] *= std::pow(SpeedKept, seconds);
            shift[axis] = Scrolls(axis) ? Velocity[axis] * seconds : 0;
        }
    }
    MoveContent(Elastic ? shift : shift + Overshoot(shift));
}

} // namespace pitfold
