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
};

/// How finely a model is built. The smaller it is on the screen, or in the shadow map, the less is enough.
enum class MeshDetail { Rough, Coarse, Normal, Fine };

} // namespace pitfold
