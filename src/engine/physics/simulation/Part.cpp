#include "engine/physics/simulation/Part.h"

#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {

btTransform Part::Frame() const {
    // Most colliders sit on their body's own node, and this is asked for every part in every step.
    if (Offset.Position == Vec3() && Offset.Rotation == Pose().Rotation) return Holder->Frame();
    return Holder->Frame() * Offset.Transform();
}

const std::vector<Ref<ITriggerListener>>& Part::Listeners() {
    FindListeners();
    return KnownListeners;
}

const std::vector<Ref<ITriggerStayListener>>& Part::StayListeners() {
    FindListeners();
    return KnownStayListeners;
}

void Part::FindListeners() {
    if (!KnownNode) KnownNode = Source->GetNode().Get();
    size_t count = KnownNode->ComponentList().size();
    if (std::exchange(KnownComponentCount, count) == count) return;
    KnownListeners = KnownNode->GetAll<ITriggerListener>();
    KnownStayListeners = KnownNode->GetAll<ITriggerStayListener>();
}

} // namespace pitfold::physics
