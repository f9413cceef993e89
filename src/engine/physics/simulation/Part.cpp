#include "engine/physics/simulation/Part.h"

#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {

btTransform Part::Frame() const {
    return Holder->Frame() * Offset.Transform();
}

const std::vector<Ref<ITriggerListener>>& Part::Listeners() {
    Ref<Node> node = Source->GetNode();
    size_t count = node->ComponentList().size();
    if (std::exchange(KnownComponentCount, count) != count) KnownListeners = node->GetAll<ITriggerListener>();
    return KnownListeners;
}

} // namespace pitfold::physics
