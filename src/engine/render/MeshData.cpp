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

MeshData MeshData::StandIn() const {
    MeshData standIn;
    if (Indices.empty()) return standIn;
    const Bounds bounds = ComputeBounds();
    // A double pyramid covers about two thirds of its box seen from the side; a little larger, it looks as big as a
    // round thing of that box would.
    constexpr float Growth = 1.2f;
    const Vec3 reach = bounds.Extents * Growth;

    // Each corner takes the colour of the triangles whose middles lie on its side of the box, weighted by their area,
    // and its normal points away from the middle, so that it is shaded as a round thing. Which way round the triangles
    // go is taken from the mesh, as its faces mostly look outwards.
    std::array<Vec4, 6> sums{};
    float outwards = 0;
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        const MeshVertex& a = Vertices[Indices[i]];
        const MeshVertex& b = Vertices[Indices[i + 1]];
        const MeshVertex& c = Vertices[Indices[i + 2]];
        const Vec3 turn = glm::cross(b.Position - a.Position, c.Position - a.Position);
        const Vec3 middle = (a.Position + b.Position + c.Position) / 3.0f - bounds.Center;
        outwards += glm::dot(turn, middle);
        const Vec4 color = (a.Color.ToColor().ToVec4() + b.Color.ToColor().ToVec4() + c.Color.ToColor().ToVec4()) *
                           (glm::length(turn) / 3.0f);
        for (int axis = 0; axis < 3; ++axis)
            sums[size_t(axis * 2 + (middle[axis] > 0 ? 1 : 0))] += color;
    }
    for (int corner = 0; corner < 6; ++corner) {
        const int axis = corner / 2;
        Vec3 direction(0);
        direction[axis] = corner % 2 ? 1.0f : -1.0f;
        const Vec4 sum = sums[size_t(corner)].w > 0 ? sums[size_t(corner)] : sums[size_t(corner ^ 1)];
        const Color color = sum.w > 0 ? Color(sum.x / sum.w, sum.y / sum.w, sum.z / sum.w, 1) : Color();
        standIn.Vertices.push_back({.Position = bounds.Center + direction * reach,
                                    .Normal = direction,
                                    .Uv = {0.5f, 0.5f},
                                    .Color = Color32::From(color)});
    }
    // One face for each eighth of the box, between a corner on each axis.
    for (int octant = 0; octant < 8; ++octant) {
        std::array<uint32_t, 3> corners{uint32_t(octant & 1), uint32_t(2 + (octant >> 1 & 1)),
                                        uint32_t(4 + (octant >> 2 & 1))};
        const auto at = [&](uint32_t corner) { return standIn.Vertices[corner].Position - bounds.Center; };
        const Vec3 turn = glm::cross(at(corners[1]) - at(corners[0]), at(corners[2]) - at(corners[0]));
        if ((glm::dot(turn, at(corners[0]) + at(corners[1]) + at(corners[2])) > 0) != (outwards > 0))
            std::swap(corners[1], corners[2]);
        standIn.Indices.insert(standIn.Indices.end(), corners.begin(), corners.end());
    }
    return standIn;
}

} // namespace pitfold
