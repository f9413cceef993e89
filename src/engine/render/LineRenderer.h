#pragma once

#include "engine/render/Renderer.h"

namespace pitfold {

/// A ribbon through points, turned to face the camera. Unlit unless it is given a material.
class LineRenderer final : public Renderer {
public:
    LineRenderer();
    void Describe(Fields& fields) override;

    const std::vector<Vec3>& Points() const { return _points; }
    void SetPoints(std::vector<Vec3> points);
    void SetPointCount(int count);
    /// Ignored when out of range.
    void SetPoint(int index, Vec3 point);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    const Mesh* MeshFor(const Camera& camera) override;
    Mat4 DrawMatrix(const Camera& camera) const override { return Mat4(1); }

    /// Whether the points are in world space or the node's. Widths are always in world units.
    bool WorldSpace = true;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    Color StartColor;
    Color EndColor;

private:
    Material& DefaultMaterial() const override;

    std::vector<Vec3> _points;
    Mesh _ribbon;
    /// What `_ribbon` was made from: the points in the world, the eye, the widths and the colours. A ribbon made again
    /// from the same would be the same, but a new revision of it would have a still screen drawn again.
    std::vector<Vec3> _madeFrom;
};

} // namespace pitfold
