/*
 * Turns the polled pointer into events on components. Once in each frame `Route` compares the
 * pointer with what `gesture` remembers, finds the node under it by `HitTest`, and passes one
 * event on in a fixed order: hover, then press or drag, then release, then wheel. A press looks
 * upwards from the hit node for a handler; a drag looks again from the same node and may take the
 * pointer over, which costs the pressed node its click. The functions after `Route` ask the same
 * hit test without touching a gesture in progress.
 */
#include "engine/ui/Pointer.h"

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/draw/UiTree.h"

namespace pitfold::Pointer {
namespace {

/// In canvas units.
constexpr float DragThreshold = 18;

struct Gesture {
    bool Enabled = true;
    bool Down = false;
    Vec2 Position;
    Vec2 PressPosition;
    // Kept beside `Pressed` because a drag handler may sit between the hit node and the one that
    // took the press.
    Ref<Node> Hit;
    Ref<Node> Pressed;
    Ref<Node> Hovered;
    Ref<Component> Dragged;
    // Set once per press even if no handler wanted the drag, so the first direction past the
    // threshold settles it until the next press.
    bool DragDecided = false;
};
Gesture gesture;

// A handler's own answer is final: if it lets the pointer through, being a raycast target as well
// does not catch it.
bool CatchesPointer(const Component& component) {
    if (!component.IsActiveAndEnabled()) return false;
    if (const auto* handler = dynamic_cast<const IPointerHandler*>(&component)) return handler->CatchesPointer();
    if (const auto* graphic = dynamic_cast<const Graphic*>(&component); graphic && graphic->RaycastTarget) return true;
    return dynamic_cast<const IDragHandler*>(&component) != nullptr;
}

/// The tests have no effects, so their order only decides the cost: the box turns most entries away.
bool IsHit(const UiTree::Entry& entry, Vec2 point) {
    const UiTree::State& state = entry.Inherited;
    if (entry.InWorld || !state.Blocks || !state.ReceivesPointer) return false;
    if (state.Clip && !state.Clip->Contains(point)) return false;
    // The negative inset widens the box: a reach of 10 makes a box of 100 by 40 catch presses over
    // 120 by 60.
    const float reach = entry.OwnControl ? entry.OwnControl->Reach : 0;
    if (!Edges{-reach, -reach, -reach, -reach}.Shrink(entry.Box->LocalRect()).Contains(entry.Box->ScreenToLocal(point)))
        return false;
    // A node squashed to nothing still has a local box with a size, so the box test alone would
    // not turn it away.
    const Vec3 scale = entry.Owner->WorldScale();
    if (scale.x == 0 || scale.y == 0) return false;
    return std::ranges::any_of(entry.Owner->ComponentList(),
                               [](const auto& component) { return CatchesPointer(*component); });
}

/// The first running component, from `node` upwards, that is a `Handler` and that `accepts` takes.
template <class Handler, class Accepts>
Ref<Component> FindHandler(Ref<Node> node, Accepts accepts) {
    // The search stops at the first handler that `accepts` takes, so an `accepts` that acts on the
    // handler reaches no further ones.
    for (; node; node = node->Parent())
        for (const Ref<Component>& component : node->GetAll<Component>())
            if (const Ref<Handler> handler = component.As<Handler>();
                handler && component->IsActiveAndEnabled() && accepts(*handler))
                return component;
    return {};
}

Ref<Node> HandlerNodeFor(Ref<Node> hit) {
    const Ref<Component> handler = FindHandler<IPointerHandler>(hit, std::mem_fn(&IPointerHandler::CatchesPointer));
    return handler ? handler->GetNode() : nullptr;
}

template <class Handler>
void Send(Ref<Component> component, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
    const Ref<Handler> handler = component.As<Handler>();
    // Checked at each send, since an earlier event may have switched the component off.
    if (handler && component->IsActiveAndEnabled()) Log::Guarded([&] { ((*handler).*method)(event); });
}

// Every running handler on the node hears the event, even one that lets the pointer through itself
// while a neighbour catches it.
void SendToAll(Ref<Node> node, void (IPointerHandler::*method)(const PointerEvent&), const PointerEvent& event) {
    if (!node) return;
    for (const Ref<Component>& component : node->GetAll<Component>())
        Send(component, method, event);
}

// Compares handler nodes, not hit nodes, so moving between two children of one button sends
// neither exit nor enter.
void Hover(const PointerEvent& event) {
    const Ref<Node> hovered = HandlerNodeFor(event.Target);
    if (hovered == gesture.Hovered) return;
    SendToAll(std::exchange(gesture.Hovered, hovered), &IPointerHandler::OnPointerExit, event);
    SendToAll(hovered, &IPointerHandler::OnPointerEnter, event);
}

void Press(const PointerEvent& event) {
    gesture.Down = true;
    gesture.DragDecided = false;
    gesture.Hit = event.Target;
    gesture.Pressed = HandlerNodeFor(event.Target);
    SendToAll(gesture.Pressed, &IPointerHandler::OnPointerDown, event);
}

void Drag(const PointerEvent& event) {
    const Vec2 travel = event.Position - event.PressPosition;
    // Measured from the press in pixels: at a scale factor of 2 the pointer must travel more than
    // 36.
    if (!gesture.DragDecided && glm::length(travel) > DragThreshold * Canvas::ScaleFactor()) {
        gesture.DragDecided = true;
        gesture.Dragged = FindHandler<IDragHandler>(
            gesture.Hit, [travel](IDragHandler& handler) { return handler.WantsDrag(travel); });
        // The drag belongs to another node, such as a list around a button, so the button gets its
        // up now, and emptying `Pressed` keeps a second one from following.
        if (gesture.Dragged && gesture.Dragged->GetNode() != gesture.Pressed)
            SendToAll(std::exchange(gesture.Pressed, {}), &IPointerHandler::OnPointerUp, event);
        Send(gesture.Dragged, &IDragHandler::OnBeginDrag, event);
    }
    // Also runs in the frame that begins the drag. `Delta` is that frame's move alone; the travel
    // before it shows only in `PressPosition`.
    Send(gesture.Dragged, &IDragHandler::OnDrag, event);
}

void Release(const PointerEvent& event) {
    gesture.Down = false;
    const Ref<Node> pressed = std::exchange(gesture.Pressed, {});
    const Ref<Component> dragged = std::exchange(gesture.Dragged, {});
    // Decided before the up is sent, so what that handler does to the tree cannot change it. Any
    // drag rules the click out, even one on the pressed node itself.
    const bool clicked = !dragged && pressed == HandlerNodeFor(event.Target);
    SendToAll(pressed, &IPointerHandler::OnPointerUp, event);
    if (clicked) SendToAll(pressed, &IPointerHandler::OnPointerClick, event);
    Send(dragged, &IDragHandler::OnEndDrag, event);
}

void Route() {
    const Vec2 position = Input::PointerPosition();
    const Vec2 delta = position - std::exchange(gesture.Position, position);
    const bool moved = delta != Vec2();
    const bool pressed = Input::WasPointerPressed() && gesture.Enabled;
    // Read before `Press` sets `Down`, so a tap that begins and ends within one frame is released
    // in the next. Disabling the pointer also ends a press: with no target, the pressed node gets
    // its up but no click.
    const bool released = gesture.Down && (!Input::IsPointerDown() || !gesture.Enabled);
    // Spares the hit test in idle frames. A node that moves under a resting pointer is therefore
    // entered only at the next event.
    if (!moved && !pressed && !released && Input::Wheel() == 0) return;

    if (pressed) gesture.PressPosition = position;
    const PointerEvent event{position, delta, gesture.PressPosition, gesture.Enabled ? HitTest(position) : nullptr};
    // Before the press, so that a handler is entered before it is pressed, even when the pointer
    // jumps there in the same frame.
    Hover(event);
    if (pressed)
        Press(event);
    else if (gesture.Down && moved && gesture.Enabled)
        Drag(event);
    if (released) Release(event);
    // The search itself delivers the wheel: `OnWheel` is called on one handler after another,
    // upwards, until one returns true.
    if (Input::Wheel() != 0)
        FindHandler<IDragHandler>(event.Target, [](IDragHandler& handler) { return handler.OnWheel(Input::Wheel()); });
}

const FrameHook routeHook(FramePhase::Input, Route, 10);
const FrameHook resetHook(FramePhase::Shutdown, [] { gesture = {}; });

} // namespace

Ref<Node> HitTest(Vec2 screenPoint) {
    const std::vector<const UiTree::Entry*>& entries = UiTree::PointerEntries();
    // Entries run from back to front, so the search starts at the end.
    const auto hit =
        std::find_if(entries.rbegin(), entries.rend(), [&](const auto* entry) { return IsHit(*entry, screenPoint); });
    return hit == entries.rend() ? nullptr : (*hit)->Owner;
}

std::vector<Ref<Node>> HitTestAll(Vec2 screenPoint) {
    std::vector<Ref<Node>> hits;
    for (const UiTree::Entry* entry : UiTree::PointerEntries())
        if (IsHit(*entry, screenPoint)) hits.push_back(entry->Owner);
    std::ranges::reverse(hits);
    return hits;
}

Ref<Node> PressTarget(Vec2 screenPoint) {
    // Only this query respects `Enabled`; `HitTest` and `IsOverUi` answer even while the pointer
    // is disabled.
    if (!gesture.Enabled) return {};
    const Ref<Node> hit = HitTest(screenPoint);
    const Ref<Node> handler = HandlerNodeFor(hit);
    return handler ? handler : hit;
}

bool IsOverUi() {
    return bool(HitTest(Input::PointerPosition()));
}

void SetEnabled(bool enabled) {
    gesture.Enabled = enabled;
}

bool IsEnabled() {
    return gesture.Enabled;
}

} // namespace pitfold::Pointer
