#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Camera;

/// Base of everything that a camera sees. It costs nothing in a frame that is not drawn. Renderers that share a mesh
/// and a material are drawn in one call, whatever their `Tint`.
class Renderer : public Component {
public:
    void Describe(Fields& fields) override;

    /// Shared with every other user of that material.
    Material& SharedMaterial() const;
    const AssetRef<Material>& GetMaterial() const { return _material; }
    void SetMaterial(AssetRef<Material> material);
    /// A copy made at the first call, for this renderer alone.
    Material& OwnMaterial();
    /// Properties that win over the material's. A renderer that has any takes a draw call of its own.
    MaterialProperties& Overrides();
    const MaterialProperties* FindOverrides() const { return _overrides.get(); }

    /// Also of an inactive renderer or a template.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    /// Whether the main camera has it in view now.
    bool IsVisible() const;

    /// What to draw for `camera`, and where. Null for nothing.
    virtual const Mesh* MeshFor(const Camera& camera) = 0;
    virtual Mat4 DrawMatrix(const Camera& camera) const { return GetNode()->WorldMatrix(); }

    /// Multiplies the colours. Its alpha counts only with a blended material.
    Color Tint;
    bool CastShadows = true;
    bool ReceiveShadows = true;
    /// Among blended renderers of one queue, a higher order is drawn later, whatever the distance.
    int SortingOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override { BoundsChanged(); }
    void OnLayerChanged() override { BoundsChanged(); }
    void BoundsChanged();
    /// What to use when none is set.
    virtual Material& DefaultMaterial() const { return *Material::Default(); }

private:
    friend class RendererList;

    AssetRef<Material> _material;
    bool _ownsMaterial = false;
    std::unique_ptr<MaterialProperties> _overrides;
    int _listIndex = -1;
};

} // namespace pitfold
