#include "engine/physics/simulation/Part.h"

#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {

btTransform Part::Frame() const {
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
    Ref<Node> node = Source->GetNode();
    size_t count = node->ComponentList().size();
    if (std::exchange(KnownComponentCount, count) == count) return;
    KnownListeners = node->GetAll<ITriggerListener>();
    KnownStayListeners = node->GetAll<ITriggerStayListener>();
}

} // namespace pitfold::physics
