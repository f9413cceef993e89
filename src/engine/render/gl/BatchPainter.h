#pragma once

#include "engine/render/Batch.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GpuResources.h"

namespace pitfold {

class FrameHasher;

/// Runs the hooks of a pass and draws what they add. What they add for a frame may be gathered before it is drawn,
/// so that the frame's signature can take it in; it is then drawn as it was gathered.
class BatchPainter {
public:
    explicit BatchPainter(DrawStats& stats);

    static std::vector<void (*)(Batch&)>& Hooks(DrawPass pass);

    /// Drops whatever was gathered and not drawn.
    void Forget();
    /// For the world of `camera`, or the overlay with none.
    void Gather(DrawPass pass, const Camera* camera);
    void AddTo(FrameHasher& hasher) const;
    /// Whether the overlay gathered hides everything that the cameras would draw on the screen.
    bool OverlayCoversScreen() const;

    void PaintWorld(const Camera& camera, const Mat4& viewProjection);
    void PaintOverlay(Vec2 screenSize);

private:
    struct Gathered {
        DrawPass pass;
        const Camera* camera;
        std::vector<Batch> batches;
    };

    void Paint(DrawPass pass, const Camera* camera, const Mat4& viewProjection, Vec2 screenSize);
    void Flush(const Batch& batch, const Mat4& viewProjection, Vec2 screenSize);
    void Upload(const Batch& batch);
    /// Keeps the batches' memory for the next frame's.
    void Recycle(std::vector<Batch>& batches);

    DrawStats& _stats;
    std::vector<Gathered> _gathered;
    std::vector<Batch> _spare;
    GpuProgram _program;
    Texture _white{Bitmap(1, 1, Color32())};
    GlName _vertexBuffer{GlName::Kind::Buffer};
    GlName _indexBuffer{GlName::Kind::Buffer};
};

} // namespace pitfold
