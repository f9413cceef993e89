/*
 * Converts vectors and rotations between the engine's types and Bullet's, and joins a position and
 * a rotation into a pose.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/scene/Node.h"

namespace pitfold::physics {

inline btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}
inline btQuaternion ToBullet(Quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}
inline Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}
// The engine's constructor takes w first, Bullet's takes it last.
inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

/// A place and a turn, without scale.
struct Pose {
    static Pose Of(const Node& node) { return {node.Position(), node.Rotation()}; }
    static Pose Of(const btTransform& transform) {
        return {FromBullet(transform.getOrigin()), FromBullet(transform.getRotation())};
    }

    btTransform Transform() const { return btTransform(ToBullet(Rotation), ToBullet(Position)); }
    // Seen from a frame at (1, 0, 0) turned 90 degrees about z, a position of (1, 2, 0) becomes
    // (2, 0, 0).
    Pose RelativeTo(const Pose& frame) const {
        Quat back = glm::conjugate(frame.Rotation);
        return {back * (Position - frame.Position), back * Rotation};
    }

    Vec3 Position;
    Quat Rotation{1, 0, 0, 0};
};

/// Equal but for the rounding that a way through the node tree adds.
inline bool Same(Vec3 a, Vec3 b) {
    // The limit is on the square, so it means a distance of 0.0001.
    return Math::SquaredLength(a - b) < 1e-8f;
}
inline bool Same(Quat a, Quat b) {
    // A quaternion and its negative are the same turn, so the nearer sign is compared.
    Quat difference = glm::dot(a, b) < 0 ? a + b : a - b;
    return glm::dot(difference, difference) < 1e-10f;
}

} // namespace pitfold::physics
