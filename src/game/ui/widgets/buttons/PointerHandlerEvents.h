/*
 * Receives the calls of IPointerHandler and hands each to RaiseIf with its switch and its event,
 * so an action is raised only while its switch is on. Code subscribes to the actions, as
 * TappableItem does for down and up, while content can bind to the click alone.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

class RectTransform;

/// The pointer's doings on a rect as events, each of which content can switch off.
class PointerHandlerEvents final : public Component, public IPointerHandler {
public:
    using PointerAction = Event<Ref<PointerHandlerEvents>>;

    void Describe(Fields& fields) override;
    Ref<RectTransform> GetRect() const;

    BoundEvent onClickEvent;
    PointerAction OnPointerClickAction;
    PointerAction OnPointerDownAction;
    PointerAction OnPointerUpAction;
    PointerAction OnPointerEnterAction;
    PointerAction OnPointerExitAction;

    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override { RaiseIf(_enableDown, OnPointerDownAction); }
    void OnPointerUp(const PointerEvent& event) override { RaiseIf(_enableUp, OnPointerUpAction); }
    void OnPointerEnter(const PointerEvent& event) override { RaiseIf(_enableEnter, OnPointerEnterAction); }
    void OnPointerExit(const PointerEvent& event) override { RaiseIf(_enableExit, OnPointerExitAction); }

private:
    void RaiseIf(bool enabled, const PointerAction& action);

    bool _enableClick = true;
    bool _enableDown = true;
    bool _enableUp = true;
    // Off by default, unlike the three above: a subscriber to enter or exit hears nothing until
    // content switches these on.
    bool _enableEnter = false;
    bool _enableExit = false;
};

} // namespace pitfold
