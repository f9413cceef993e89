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
    /// What was gathered for the cameras' worlds.
    void AddWorldTo(FrameHasher& hasher) const;
    /// A signature for each of the pieces that the overlay's hooks added, in the order that they are drawn: two frames
    /// whose first pieces have the same signatures have the same picture up to there, over the same cameras' picture.
    std::vector<uint64_t> OverlayPieceSignatures() const;
    /// Whether the overlay gathered hides everything that the cameras would draw on the screen.
    bool OverlayCoversScreen() const;
    /// Whether one of the overlay's pieces from `first` on is hidden by what the cameras drew, which it needs their
    /// depths for.
    bool OverlayNeedsDepthFrom(size_t first) const;

    void PaintWorld(const Camera& camera, const Mat4& viewProjection);
    /// The overlay's pieces from `first` up to `end`, with the batches kept for the rest until `Forget`.
    void PaintOverlay(Vec2 screenSize, size_t first = 0, size_t end = SIZE_MAX);

private:
    struct Gathered {
        DrawPass pass;
        const Camera* camera;
        std::vector<Batch> batches;
    };

    void Paint(DrawPass pass, const Camera* camera, const Mat4& viewProjection, Vec2 screenSize);
    /// Draws the batch's indices from `firstIndex` up to `endIndex`.
    void Flush(const Batch& batch, const Mat4& viewProjection, Vec2 screenSize, size_t firstIndex = 0,
               size_t endIndex = SIZE_MAX);
    /// Calls `visit(batch, state, indices)` for each of the overlay's pieces, in order.
    template <class Visit>
    void ForEachPiece(Visit visit) const;
    const Gathered* FindGathered(DrawPass pass, const Camera* camera) const;
    static void AddState(FrameHasher& hasher, const Batch::State& state);
    static void AddVertex(FrameHasher& hasher, const Batch::PlacedVertex& vertex);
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
