/*
 * Keeps the mesh that a node draws, shared until `OwnMesh` swaps in a private copy, and marks the
 * bounds stale whenever that mesh may change.
 */
#include "engine/render/MeshRenderer.h"

namespace pitfold {

REGISTER_TYPE(MeshRenderer);

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("mesh", _mesh);
}

void MeshRenderer::SetMesh(AssetRef<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsMesh = false;
    BoundsChanged();
}

Mesh& MeshRenderer::OwnMesh() {
    // Without a mesh, the private one starts empty.
    if (!std::exchange(_ownsMesh, true)) _mesh = _mesh.Get() ? _mesh->Copy() : std::make_shared<Mesh>();
    BoundsChanged();
    return *_mesh;
}

Bounds MeshRenderer::LocalBounds() const {
    const Mesh* mesh = _mesh.Get();
    return mesh ? mesh->GetBounds() : Bounds();
}

} // namespace pitfold
