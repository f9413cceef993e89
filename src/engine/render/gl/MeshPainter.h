#pragma once

#include "engine/render/Display.h"
#include "engine/render/gl/DetailChooser.h"
#include "engine/render/gl/MeshShaders.h"
#include "engine/render/gl/ShadowMap.h"

namespace pitfold {

class MaterialProperties;
class Renderer;

/// Culls, sorts and draws the renderers, with one call for each run of the same mesh and material.
class MeshPainter {
public:
    explicit MeshPainter(DrawStats& stats);

    /// Fills the shadow map, which leaves another framebuffer bound.
    void PaintShadows(const Camera& camera);
    /// `flipped` says that `viewProjection` turns the picture upside down.
    void Paint(const Camera& camera, const Mat4& viewProjection, bool flipped);
    MeshShaders& Shaders() { return _shaders; }

private:
    /// What must be equal for two renderers to share a call.
    struct Look {
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;
        const MaterialProperties* overrides = nullptr;
        MeshDetail detail = MeshDetail::Coarse;
        bool shadowed = false;
        bool mirrored = false;
        auto operator<=>(const Look&) const = default;
    };
    struct Instance {
        std::array<Vec4, 3> rows;
        Vec4 tint;
    };
    struct Item {
        int queue = 0;
        int order = 0;
        /// Zero for opaque things, which are grouped by look first.
        float farness = 0;
        Look look;
        float distance = 0;
        uint32_t instance = 0;
    };

    /// Leaves out what is smaller than `smallestRadius` pixels.
    void Collect(Renderer& renderer, const Camera& camera, Item item, DetailChooser& details, float pixelsPerUnit,
                 float smallestRadius = 0);
    void DrawCollected(DetailChooser& details, const std::function<void(const Look&)>& prepare);
    void Draw(const Look& look, size_t first, size_t count);
    void SetSceneUniforms(const GpuProgram& program, const Camera& camera, const Mat4& viewProjection) const;

    DrawStats& _stats;
    DetailChooser _viewDetails;
    DetailChooser _shadowDetails;
    MeshShaders _shaders;
    ShadowMap _shadowMap;
    bool _hasShadows = false;
    bool _flipped = false;
    GlName _instanceBuffer{GlName::Kind::Buffer};
    std::vector<Item> _items;
    std::vector<Instance> _instances;
    std::vector<Instance> _sortedInstances;
};

} // namespace pitfold
