/*
 * Carries what renderers have in common: a material that is shared, private or the default,
 * optional overrides, and a place in `RendererList` while enabled. Changes of pose, layer or shape
 * mark that place as stale.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RendererList.h"

namespace pitfold {

void Renderer::Describe(Fields& fields) {
    fields("material", _material);
    fields("tint", Tint);
    fields("castShadows", CastShadows);
    fields("receiveShadows", ReceiveShadows);
    fields("sortingOrder", SortingOrder);
}

Material& Renderer::SharedMaterial() const {
    Material* material = _material.Get();
    return material ? *material : DefaultMaterial();
}

void Renderer::SetMaterial(AssetRef<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

Material& Renderer::OwnMaterial() {
    // The copy is taken from the default material if none is set. `SetMaterial` clears the flag,
    // so the next call copies the new one.
    if (!std::exchange(_ownsMaterial, true)) _material = SharedMaterial().Copy();
    return *_material;
}

MaterialProperties& Renderer::Overrides() {
    // Asking is enough to create the set, and `FindOverrides` is no longer null from then on.
    if (!_overrides) _overrides = std::make_unique<MaterialProperties>();
    return *_overrides;
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(GetNode()->WorldMatrix());
}

bool Renderer::IsVisible() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !IsActiveAndEnabled() || !camera->CullingMask.Contains(GetNode()->Layer())) return false;
    const Bounds bounds = WorldBounds();
    // Tests the sphere around the box, so something just outside the view may still count as
    // visible.
    return camera->GetFrustum().Touches(bounds.Center, glm::length(bounds.Extents));
}

void Renderer::OnEnable() {
    RendererList::Add(*this);
}
void Renderer::OnDisable() {
    RendererList::Remove(*this);
}
void Renderer::BoundsChanged() {
    RendererList::MarkStale(*this);
}

} // namespace pitfold
