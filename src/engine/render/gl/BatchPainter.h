#pragma once

#include "engine/render/Batch.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GpuResources.h"

namespace pitfold {

/// Runs the hooks of a pass and draws what they add.
class BatchPainter {
public:
    explicit BatchPainter(DrawStats& stats);

    static std::vector<void (*)(Batch&)>& Hooks(DrawPass pass);

    void PaintWorld(const Camera& camera, const Mat4& viewProjection);
    void PaintOverlay(Vec2 screenSize);

private:
    void Paint(DrawPass pass, const Camera* camera, const Mat4& viewProjection, Vec2 screenSize);
    void Flush(const Mat4& viewProjection, Vec2 screenSize);
    void Upload();

    DrawStats& _stats;
    Batch _batch;
    GpuProgram _program;
    Texture _white{Bitmap(1, 1, Color32())};
    GlName _vertexBuffer{GlName::Kind::Buffer};
    GlName _indexBuffer{GlName::Kind::Buffer};
};

} // namespace pitfold
