/*
 * Keeps a joint's settings and enters it in the simulation's joints while it is enabled.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/simulation/Simulation.h"

namespace pitfold {

REGISTER_TYPE(Joint);

void Joint::Describe(Fields& fields) {
    fields("kind", Kind);
    fields("connectedBody", _connectedBody, Mark::Optional);
    fields("anchor", Anchor);
    fields("axis", Axis);
    fields("spring", Spring);
    fields("damper", Damper);
    fields("enableCollision", EnableCollision);
}

/// A reference that a template leaves out binds to the joint's own body.
Ref<Rigidbody> Joint::ConnectedBody() const {
    // Null stands for the world, so a joint never ties a body to itself.
    return _connectedBody && _connectedBody->GetNode() == GetNode() ? nullptr : _connectedBody;
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    _connectedBody = body;
    // A disabled joint only stores the body. An active one is removed and added again, even for
    // the same body, so that it ties the two as they lie now.
    if (!IsActiveAndEnabled()) return;
    OnDisable();
    OnEnable();
}

void Joint::OnEnable() {
    physics::Simulation::Get().Joints().Add(*this);
}
void Joint::OnDisable() {
    physics::Simulation::Get().Joints().Remove(*this);
}

} // namespace pitfold
