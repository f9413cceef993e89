#pragma once

#include "engine/render/Bitmap.h"

namespace pitfold {

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal{0, 1, 0};
    Vec2 Uv;
    Color32 Color;
};

/// Triangles, clockwise when seen from the front.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;

    int TriangleCount() const { return int(Indices.size() / 3); }
    Bounds ComputeBounds() const;
    /// Eight triangles on six corners in the place of these, for a thing a few pixels across: a double pyramid that
    /// fills the box around them, each corner coloured as the triangles on its side are on average.
    MeshData StandIn() const;
};

/// How finely a model is built. The smaller it is on the screen, or in the shadow map, the less is enough; a stand-in
/// only keeps its size and colours.
enum class MeshDetail { StandIn, Rough, Coarse, Normal, Fine };

} // namespace pitfold
