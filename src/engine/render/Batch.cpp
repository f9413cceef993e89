#include "engine/render/Batch.h"

#include "engine/render/gl/BatchPainter.h"

namespace pitfold {

void Batch::UseScreenSpace() {
    _state.inWorld = false;
    _state.hiddenByScene = false;
    _toWorld = Mat4(1);
}

void Batch::UseWorldSpace(const Mat4& toWorld, bool hiddenByScene) {
    _state.inWorld = true;
    _state.hiddenByScene = hiddenByScene;
    _toWorld = toWorld;
}

void Batch::SetClip(std::optional<Rect> clip) {
    _state.clip = clip;
}

uint32_t Batch::Append(const Texture* texture, std::span<const BatchVertex> vertices) {
    _state.texture = texture;
    if (_runs.empty() || _runs.back().state != _state) _runs.push_back({_state, _indices.size()});
    const auto first = uint32_t(_vertices.size());
    for (const BatchVertex& vertex : vertices) {
        PlacedVertex& placed = _vertices.emplace_back(vertex);
        if (!_state.inWorld) continue;
        const Vec3 world = _toWorld * Vec4(vertex.Position, 0, 1);
        placed.vertex.Position = world;
        placed.z = world.z;
    }
    return first;
}

void Batch::Add(const Texture* texture, std::span<const BatchVertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty()) return;
    const uint32_t first = Append(texture, vertices);
    for (uint32_t index : indices.first(indices.size() / 3 * 3))
        _indices.push_back(first + std::min(index, uint32_t(vertices.size() - 1)));
}

void Batch::AddQuads(const Texture* texture, std::span<const BatchVertex> vertices) {
    if (vertices.empty()) return;
    for (uint32_t first = Append(texture, vertices); first + 4 <= _vertices.size(); first += 4)
        for (uint32_t corner : {0, 1, 2, 0, 2, 3})
            _indices.push_back(first + corner);
}

DrawHook::DrawHook(DrawPass pass, void (*draw)(Batch&)) {
    BatchPainter::Hooks(pass).push_back(draw);
}

} // namespace pitfold
