#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Rigidbody;

namespace physics {
class Actor;
class Geometry;
class Simulation;
struct Part;
} // namespace physics

/// A shape that collides, or, as a trigger, only notices (see `ITriggerListener`). It belongs to the nearest
/// `Rigidbody` at or above its node, and stands still without one. Its layer and tag are its own node's, and it follows
/// the node's pose and scale; at a scale of zero it touches nothing.
/// In content all kinds take "center", "trigger" and "material".
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    void Describe(Fields& fields) override;
    void OnAfterRead() override { ShapeChanged(); }

    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    const AssetRef<PhysicsMaterial>& SurfaceMaterial() const { return _material; }
    void SetSurfaceMaterial(AssetRef<PhysicsMaterial> material);

    const std::string& Tag() const { return GetNode()->Tag(); }
    int Layer() const { return GetNode()->Layer(); }
    Ref<Rigidbody> AttachedRigidbody() const;
    /// Also right while the collider is disabled.
    Bounds WorldBounds() const;

protected:
    /// Adds the convex pieces of the shape, about its centre, as they are under a scale that is never negative.
    virtual void Build(physics::Geometry& geometry, Vec3 scale) const = 0;
    void ShapeChanged();
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        ShapeChanged();
    }

private:
    friend class physics::Actor;
    friend class physics::Geometry;
    friend class physics::Simulation;

    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
    void OnLayerChanged() override;
    void OnParentChanged() override;

    Vec3 _center;
    bool _trigger = false;
    AssetRef<PhysicsMaterial> _material;
    /// This collider in the simulation, while it is enabled.
    physics::Part* _part = nullptr;
};

/// "size"
class BoxCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;

    Vec3 _size{1};
};

/// "radius"; it grows with the largest of the three scales.
class SphereCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;

    float _radius = 0.5f;
};

enum class ColliderAxis { X, Y, Z };
ENUM_NAMES(ColliderAxis, X, Y, Z)

/// A shape that is round about one axis: "radius", "height" (from end to end) and "axis".
class AxialCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    ColliderAxis Axis() const { return _axis; }
    void SetAxis(ColliderAxis axis);

protected:
    float ScaledRadius(Vec3 scale) const;
    float ScaledHeight(Vec3 scale) const;

private:
    float _radius = 0.5f;
    float _height = 1;
    ColliderAxis _axis = ColliderAxis::Y;
};

class CapsuleCollider : public AxialCollider {
private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;
};

class CylinderCollider : public AxialCollider {
private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;
};

/// The hull of "points". Keep them to a few dozen.
class ConvexCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    const std::vector<Vec3>& Points() const { return _points; }
    void SetPoints(std::vector<Vec3> points);

private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;

    std::vector<Vec3> _points;
};

/// A floor with a round shaft through it: "innerRadius", "outerRadius", "depth" and "segments". Its top lies at its
/// centre, and has no gap out to the outer radius.
class RingCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    float InnerRadius() const { return _innerRadius; }
    void SetShape(float innerRadius, float outerRadius, float depth);

private:
    void Build(physics::Geometry& geometry, Vec3 scale) const override;

    float _innerRadius = 1;
    float _outerRadius = 4;
    float _depth = 6;
    int _segments = 16;
};

} // namespace pitfold
