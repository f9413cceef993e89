#pragma once

#include "engine/render/Renderer.h"

namespace pitfold {

/// Draws a mesh at its node: `"MeshRenderer": { "mesh": "models/fruits/apple" }`.
class MeshRenderer : public Renderer {
public:
    void Describe(Fields& fields) override;

    const AssetRef<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(AssetRef<Mesh> mesh);
    /// A copy made at the first call, to write to. Call it again for each change, so that the bounds follow.
    Mesh& OwnMesh();

    Bounds LocalBounds() const override;
    const Mesh* MeshFor(const Camera& camera) override { return _mesh.Get(); }

private:
    AssetRef<Mesh> _mesh;
    bool _ownsMesh = false;
};

} // namespace pitfold
