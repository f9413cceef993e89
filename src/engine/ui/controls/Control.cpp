/*
 * Holds what pressable components share: whether they may be used, and how far they are squashed.
 * Pointer events just set `_pressed`; a routine follows that flag frame by frame and moves
 * `_pressScale` towards it.
 */
#include "engine/ui/controls/Control.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/draw/UiTree.h"

namespace pitfold {

void Control::Describe(Fields& fields) {
    fields("interactable", Interactable);
    fields("greyWhenDisabled", GreyWhenDisabled);
    fields("squash", Squash);
    fields("reach", Reach);
}

bool Control::IsUsable() const {
    if (!Interactable || !IsActiveAndEnabled()) return false;
    for (Ref<Node> node = GetNode(); node; node = node->Parent()) {
        const Ref<CanvasGroup> group = node->Get<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        if (!group->Interactable) return false;
        // Checked after the group's own Interactable, so a group that ignores its parents can
        // still block what is below it.
        if (group->IgnoreParentGroups) break;
    }
    return true;
}

void Control::OnPointerDown(const PointerEvent&) {
    if (!IsUsable()) return;
    _pressed = true;
    // A spring that still runs from an earlier press is kept, since it reads `_pressed` anew each
    // frame.
    if (Squash != 1 && !_spring) _spring = StartRoutine(Spring());
}

void Control::OnPointerUp(const PointerEvent&) {
    _pressed = false;
}

void Control::OnEnable() {
    RectTransform::Of(GetNode());
    UiTree::Invalidate();
}

void Control::OnDisable() {
    _spring.Stop();
    _pressed = false;
    _pressScale = 1;
    UiTree::Invalidate();
}

void Control::CallHandler(const std::string& name) const {
    if (name.empty()) return;
    if (const Action handler = Handlers::Find(GetNode(), name))
        handler();
    else
        Log::Error("Nothing above {} handles \"{}\".", GetNode()->Path(), name);
}

Routine Control::Spring() {
    constexpr float Stiffness = 900;
    constexpr float Damping = 26;
    constexpr float LongestStep = 1.0f / 50;
    constexpr float Stillness = 0.002f;
    float speed = 0;
    do {
        // A long frame is cut to 0.02 s, as one big step could throw the spring far past its goal.
        const float seconds = std::min(Time::UnscaledDelta(), LongestStep);
        speed += (((_pressed ? Squash : 1) - _pressScale) * Stiffness - speed * Damping) * seconds;
        _pressScale += speed * seconds;
        co_await NextFrame();
    } while (_pressed || std::abs(_pressScale - 1) + std::abs(speed) * LongestStep > Stillness);
    _pressScale = 1;
}

} // namespace pitfold
