#pragma once

#include "engine/render/Renderer.h"

namespace pitfold {

/// Cuts a round opening at its node into every ground material, draws the shaft below it, and darkens what falls in.
/// Its radius follows the node's x scale. There is one opening: the last to be enabled.
class GroundOpening final : public Renderer {
public:
    GroundOpening();
    void Describe(Fields& fields) override;

    static Ref<GroundOpening> Current();
    float WorldRadius() const;
    /// How far below the node things have gone black.
    float WorldDepth() const { return WorldRadius() * Depth; }

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    const Mesh* MeshFor(const Camera& camera) override;
    Mat4 DrawMatrix(const Camera& camera) const override;

    float Radius = 0.5f;
    /// In radii. `Tint` is the colour at the top of the shaft.
    float Depth = 2.5f;

private:
    void OnEnable() override;
    Material& DefaultMaterial() const override;
};

} // namespace pitfold
