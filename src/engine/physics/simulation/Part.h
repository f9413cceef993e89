#pragma once

#include "engine/physics/simulation/Geometry.h"

namespace pitfold::physics {

/// One enabled collider, as the simulation last saw it.
struct Part {
    /// Where `Shape` is.
    btTransform Frame() const;
    /// The components on the collider's node that hear of triggers, and those of them that hear every step.
    const std::vector<Ref<ITriggerListener>>& Listeners();
    const std::vector<Ref<ITriggerStayListener>>& StayListeners();

    Collider* Source = nullptr;
    Actor* Holder = nullptr;
    /// A collider that is enabled again is a new part.
    uint64_t Serial = 0;
    Geometry Shape;
    /// Relative to the holder's node.
    Pose Offset;
    Vec3 Scale;
    int Layer = 0;
    bool IsTrigger = false;
    bool ShapeIsStale = true;

    std::vector<Ref<ITriggerListener>> KnownListeners;
    std::vector<Ref<ITriggerStayListener>> KnownStayListeners;
    size_t KnownComponentCount = 0;
    /// The collider's, which it never leaves. Kept to spare a look-up on every overlap in every step.
    Node* KnownNode = nullptr;

private:
    void FindListeners();
};

} // namespace pitfold::physics
