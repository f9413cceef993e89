#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Rigidbody;

enum class JointKind {
    /// No movement between the two.
    Fixed,
    /// Turns about `Axis`.
    Hinge,
    /// Turns freely about the anchor.
    Ball,
    /// Pulls the anchor back to where it began, with `Spring` and `Damper`.
    Spring,
};
ENUM_NAMES(JointKind, Fixed, Hinge, Ball, Spring)

/// Ties its node's `Rigidbody` to another, or to the world, as they lie at the first step after it is enabled or
/// connected. It lets go when the other body is destroyed.
class Joint : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Rigidbody> ConnectedBody() const;
    void SetConnectedBody(Ref<Rigidbody> body);

    JointKind Kind = JointKind::Fixed;
    /// In the node's space.
    Vec3 Anchor;
    Vec3 Axis{1, 0, 0};
    float Spring = 10;
    float Damper = 0.2f;
    /// Whether the two bodies still collide with each other.
    bool EnableCollision = false;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Rigidbody> _connectedBody;
};

} // namespace pitfold
