#pragma once

#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class Collider;

/// For a component, enabled or not, on a collider's node. After each fixed step it hears of the colliders
/// that overlap that one, where either is a trigger, either has a `Rigidbody`, and their layers collide.
///
/// A collider that is disabled or destroyed raises no exit. A kinematic body that turns dynamic leaves and enters
/// again.
class ITriggerListener {
public:
    virtual void OnTriggerEnter(Ref<Collider> other) {}
    virtual void OnTriggerExit(Ref<Collider> other) {}

protected:
    ~ITriggerListener() = default;
};

/// Also hears of an overlap at every step of it, the first included, after the enters. A separate interface, since
/// a magnet holds hundreds of items and a call for each at every step would go mostly to listeners that ignore it.
class ITriggerStayListener : public ITriggerListener {
public:
    virtual void OnTriggerStay(Ref<Collider> other) = 0;

protected:
    ~ITriggerStayListener() = default;
};

struct Collision {
    Ref<Collider> Other;
    Vec3 Point;
    /// Away from the other collider.
    Vec3 Normal;
    /// The other's velocity less this one's, before they met.
    Vec3 RelativeVelocity;
};

/// For a component on the node of a `Rigidbody`, or of a collider without one: hears when it begins to touch another.
class ICollisionListener {
public:
    virtual void OnCollisionEnter(const Collision& collision) = 0;

protected:
    ~ICollisionListener() = default;
};

} // namespace pitfold
