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

/// How finely a model is built. Small things on the screen and all shadows use the coarse form.
enum class MeshDetail { Coarse, Normal, Fine };

} // namespace pitfold
