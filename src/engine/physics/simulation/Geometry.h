#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/simulation/Convert.h"

namespace pitfold::physics {

/// A collider as convex pieces, with its scale baked in. A piece too thin to have a volume is left out.
class Geometry {
public:
    struct Piece {
        std::unique_ptr<btConvexShape> Shape;
        btTransform Local;
        float Volume;
    };

    Geometry() = default;
    /// In the unscaled space of the collider's node.
    explicit Geometry(const Collider& collider);

    void AddBox(Vec3 size, const Pose& pose = {});
    void AddSphere(float radius);
    void AddCapsule(float radius, float height, ColliderAxis axis);
    void AddCylinder(float radius, float height, ColliderAxis axis);
    void AddHull(const std::vector<Vec3>& points);

    const std::vector<Piece>& Pieces() const { return _pieces; }
    /// A point when there is no piece.
    Bounds BoundsAt(const btTransform& frame) const;
    bool Overlaps(const btTransform& frame, const Geometry& other, const btTransform& otherFrame) const;
    /// The deepest overlap of any two pieces.
    std::optional<Penetration> Penetrates(const btTransform& frame, const Geometry& other,
                                          const btTransform& otherFrame) const;
    /// A ray does not hit a piece that it starts in. The hit names no collider.
    std::optional<RaycastHit> Raycast(const btTransform& frame, const Ray& ray, float maxDistance) const;

private:
    void Add(std::unique_ptr<btConvexShape> shape, Pose pose, float volume);

    std::vector<Piece> _pieces;
    Vec3 _center;
};

} // namespace pitfold::physics
