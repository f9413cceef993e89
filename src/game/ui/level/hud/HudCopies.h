#pragma once

#include "core/object/Pool.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Graphic;

/// What the HUD's short-lived icons and texts have in common: each is a copy of an inactive node.
namespace HudCopies {

/// A move up (or down, if negative), during which it fades.
struct Drift {
    float Distance;
    float Seconds;
    float FadeDelay;
    float FadeSeconds;
};

/// An active copy beside the original, drawn where the original stands among its siblings: a copy that was added
/// at the end would draw over everything that the original sits under.
template <class T>
Ref<T> Make(Ref<T> original) {
    Ref<T> copy = Instantiate(original, original->GetNode()->Parent());
    copy->GetNode()->SetSiblingIndex(original->GetNode()->SiblingIndex() + 1);
    copy->SetActive(true);
    return copy;
}

/// Copies that are active while they are taken.
template <class T>
Pool<Ref<T>> PoolOf(Ref<T> original, size_t capacity = 10000) {
    return Pool<Ref<T>>({.Create = [original] { return Make(original); },
                         .OnTake = [](const Ref<T>& copy) { copy->SetActive(true); },
                         .OnRelease = [](const Ref<T>& copy) { copy->SetActive(false); },
                         .OnDiscard = [](const Ref<T>& copy) { copy->GetNode()->Destroy(); }},
                        capacity);
}

/// Gives the move, which ends last.
Tween DriftAway(Ref<Graphic> graphic, const Drift& drift);
/// Where the main camera shows that point, in the plane of the canvas.
Vec3 OnScreen(Vec3 world);

} // namespace HudCopies

} // namespace pitfold
