#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

/// Positions are the window's pixels from the bottom left.
struct PointerEvent {
    Vec2 Position;
    /// Since the last event.
    Vec2 Delta;
    Vec2 PressPosition;
    /// What lies under the pointer.
    Ref<Node> Target;
};

/// A component with this interface catches the pointer inside its node's rect, and whatever hits a node below it that
/// has no handler of its own.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    /// False lets the pointer through for now.
    virtual bool CatchesPointer() const { return true; }
    virtual void OnPointerDown(const PointerEvent& event) {}
    /// Follows every down: on release, or when something else begins to drag.
    virtual void OnPointerUp(const PointerEvent& event) {}
    /// After the up, if the pointer is still on this handler.
    virtual void OnPointerClick(const PointerEvent& event) {}
    virtual void OnPointerEnter(const PointerEvent& event) {}
    virtual void OnPointerExit(const PointerEvent& event) {}
};

/// Found in the same way as `IPointerHandler`, once the pressed pointer has moved a little.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// False leaves a drag in that direction to a handler further up.
    virtual bool WantsDrag(Vec2 direction) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) {}
    virtual void OnEndDrag(const PointerEvent& event) {}
    /// False leaves the wheel to a handler further up.
    virtual bool OnWheel(float notches) { return false; }
};

/// Routes the pointer to the UI, once a frame, before `Update`.
namespace Pointer {

/// The frontmost node that catches a press there; empty if none does.
Ref<Node> HitTest(Vec2 screenPoint);
/// Every such node, front first.
std::vector<Ref<Node>> HitTestAll(Vec2 screenPoint);
/// The node whose `IPointerHandler` would get a press there, or else the node that blocks it.
Ref<Node> PressTarget(Vec2 screenPoint);
bool IsOverUi();

/// While false, the UI gets no pointer events.
void SetEnabled(bool enabled);
bool IsEnabled();

} // namespace Pointer
} // namespace pitfold
