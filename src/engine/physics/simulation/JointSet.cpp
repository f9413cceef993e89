/*
 * Keeps Bullet constraints in step with the joints. A link outlives its constraint: Tighten builds
 * one for each link that has none and whose bodies have actors, and Loosen drops it but keeps the
 * link, so that a later Tighten builds it afresh from where the bodies are by then. The Joints
 * count of an actor rises and falls with its constraints.
 */
#include "engine/physics/simulation/JointSet.h"

#include "engine/physics/simulation/Simulation.h"

namespace pitfold::physics {
namespace {

std::unique_ptr<btTypedConstraint> MakeSpring(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                              const btTransform& inA, const btTransform& inB) {
    constexpr int ShiftAxes = 3;
    constexpr int AllAxes = 6;
    auto spring = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, inA, inB);
    // A lower limit above the upper one frees the axis.
    for (int axis = 0; axis < AllAxes; ++axis)
        spring->setLimit(axis, 1, -1);
    // Axes 0 to 2 shift and 3 to 5 turn. Only the shifts get a spring, so the bodies turn freely
    // about the anchor.
    for (int axis = 0; axis < ShiftAxes; ++axis) {
        spring->enableSpring(axis, true);
        spring->setStiffness(axis, joint.Spring);
        spring->setDamping(axis, joint.Damper);
    }
    return spring;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a, btRigidBody& b) {
    // Bullet's hinges turn about their frame's z axis.
    Quat turn = joint.GetNode()->Rotation() * Math::LookRotation(joint.Axis);
    // One world frame is expressed in both bodies, so the joint holds them as they stand now. With
    // unturned bodies at x = 2 and x = 9 and the anchor at x = 5, inA lies at 3 and inB at -4.
    btTransform anchor = Pose{joint.GetNode()->ToWorldPoint(joint.Anchor), turn}.Transform();
    btTransform inA = a.getWorldTransform().inverseTimes(anchor);
    btTransform inB = b.getWorldTransform().inverseTimes(anchor);
    switch (joint.Kind) {
    case JointKind::Hinge: return std::make_unique<btHingeConstraint>(a, b, inA, inB);
    case JointKind::Ball: return std::make_unique<btPoint2PointConstraint>(a, b, inA.getOrigin(), inB.getOrigin());
    case JointKind::Spring: return MakeSpring(joint, a, b, inA, inB);
    case JointKind::Fixed: break;
    }
    return std::make_unique<btFixedConstraint>(a, b, inA, inB);
}

} // namespace

void JointSet::Remove(const Joint& joint) {
    auto link = std::ranges::find(_links, &joint, &Link::joint);
    if (link == _links.end()) return;
    // The world keeps a bare pointer to the constraint, so it must be taken out before the link
    // that owns it is erased.
    Loosen(*link);
    _links.erase(link);
}

void JointSet::Loosen(Actor& actor) {
    for (Link& link : _links)
        if (std::ranges::count(link.actors, &actor) > 0) Loosen(link);
}

void JointSet::Loosen(Link& link) {
    if (!link.constraint) return;
    for (Actor* actor : std::exchange(link.actors, {})) {
        if (!actor) continue;
        --actor->Joints;
        actor->Wake();
    }
    _simulation.World().removeConstraint(link.constraint.get());
    link.constraint.reset();
}

void JointSet::Tighten() {
    for (Link& link : _links) {
        if (link.constraint) continue;
        Ref<Rigidbody> connected = link.joint->ConnectedBody();
        Actor* own = Simulation::ActorOf(link.joint->Get<Rigidbody>());
        Actor* other = Simulation::ActorOf(connected);
        // An empty handle ties the joint to the world. One that names a body without an actor
        // leaves the joint waiting for a later call.
        bool toWorld = connected.Handle().IsEmpty();
        if (!own || own == other || (!other && !toWorld)) continue;

        link.constraint =
            MakeConstraint(*link.joint, own->Body(), other ? other->Body() : btTypedConstraint::getFixedBody());
        link.actors = {own, other};
        ++own->Joints;
        if (other) ++other->Joints;
        _simulation.World().addConstraint(link.constraint.get(), other && !link.joint->EnableCollision);
        _simulation.Pairs().Reset(own->Body().getBroadphaseHandle());
    }
}

void JointSet::WakePartners() {
    for (const Link& link : _links) {
        auto [own, other] = link.actors;
        if (!own || !other) continue;
        if (own->IsLively()) other->Wake();
        if (other->IsLively()) own->Wake();
    }
}

} // namespace pitfold::physics
