#pragma once

#include <span>

#include "engine/render/Bitmap.h"

namespace pitfold {

class Camera;
class Texture;

/// How a vertex's texture is read. It belongs to the vertex, so that pictures and text of one atlas share a draw call.
enum class BatchMode : uint8_t {
    /// The texture times `Color`.
    Picture,
    /// As `Picture`, added to what is there.
    Additive,
    /// As `Picture`, with the texture's colour taken out.
    Grey,
    /// The texture's alpha is a distance field. The pixel is `Color` where the field is above `Edge`, and
    /// `OutlineColor` where it is above `OutlineEdge` only.
    DistanceField,
};

struct BatchVertex {
    Vec2 Position;
    Vec2 Uv;
    Color32 Color;
    BatchMode Mode = BatchMode::Picture;

    /// The rest is for `DistanceField` alone. The outline's alpha is multiplied by that of `Color`.
    Color32 OutlineColor{0, 0, 0, 0};
    float Edge = 0.5f;
    float OutlineEdge = 0.5f;
    /// Blurs the edges by this much of the field, for shadows. Edges are always smoothed over a pixel.
    float Softness = 0;
};

/// Flat, blended triangles, drawn in the order given. A draw call is spent only when the texture, the clip or the
/// space changes between two `Add`s.
class Batch {
public:
    /// Positions are pixels, with y up from the bottom left corner. Every overlay hook starts this way.
    void UseScreenSpace();
    /// Positions lie in the xy plane of `toWorld`. Only in the world pass.
    void UseWorldSpace(const Mat4& toWorld, bool hiddenByScene = true);
    /// In screen pixels, y up.
    void SetClip(std::optional<Rect> clip);

    /// A null texture is plain white. It must live until the hook returns.
    void Add(const Texture* texture, std::span<const BatchVertex> vertices, std::span<const uint32_t> indices);
    /// The same, for a convex polygon of pixels that are all opaque and drawn over what lies below: if it fills the
    /// screen, nothing added before it, and nothing of the cameras, can show.
    void AddOpaque(const Texture* texture, std::span<const BatchVertex> polygon, std::span<const uint32_t> indices);
    /// Whether an opaque polygon has filled the screen.
    bool CoversScreen() const { return _coversScreen; }
    /// Four vertices for each, in order round it.
    void AddQuads(const Texture* texture, std::span<const BatchVertex> vertices);

    /// The camera being drawn; null in the overlay pass.
    const Camera* GetCamera() const { return _camera; }


private:
    friend class BatchPainter;

    struct State {
        const Texture* texture = nullptr;
        std::optional<Rect> clip;
        bool inWorld = false;
        bool hiddenByScene = false;
        bool operator==(const State&) const = default;
    };
    struct Run {
        State state;
        size_t firstIndex = 0;
    };
    struct PlacedVertex {
        BatchVertex vertex;
        float z = 0;
    };

    uint32_t Append(const Texture* texture, std::span<const BatchVertex> vertices);

    const Camera* _camera = nullptr;
    State _state;
    Mat4 _toWorld{1};
    std::vector<Run> _runs;
    std::vector<PlacedVertex> _vertices;
    std::vector<uint32_t> _indices;
    /// Where each `Add` began in `_indices`: a picture of the first of them, drawn and kept, may end between two.
    std::vector<size_t> _pieces;
    bool _coversScreen = false;
};

enum class DrawPass {
    /// For each camera, after its meshes and particles.
    World,
    /// Once, over everything.
    Overlay,
};

/// Joins a painter to every drawn frame: `const DrawHook hook(DrawPass::Overlay, DrawCanvases);` at namespace scope.
struct DrawHook {
    DrawHook(DrawPass pass, void (*draw)(Batch&));
};

} // namespace pitfold
