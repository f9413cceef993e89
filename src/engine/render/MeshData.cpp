#include "engine/render/MeshData.h"

namespace pitfold {

Bounds MeshData::ComputeBounds() const {
    if (Vertices.empty()) return {};
    Vec3 min(INFINITY), max(-INFINITY);
    for (const MeshVertex& vertex : Vertices) {
        min = glm::min(min, vertex.Position);
        max = glm::max(max, vertex.Position);
    }
    return Bounds::FromMinMax(min, max);
}

} // namespace pitfold
