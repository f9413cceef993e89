/*
 * Gathers triangles into one list of vertices and one of indices, divided into runs that share a
 * texture, clip and space. Choosing a space or a clip only sets the state for what is added
 * afterwards. `Append` must come before the new indices are pushed, because it marks where the run
 * and the piece begin and returns the offset those indices need.
 */
#include "engine/render/Batch.h"

#include "engine/render/Display.h"
#include "engine/render/gl/BatchPainter.h"

namespace pitfold {

void Batch::UseScreenSpace() {
    _state.inWorld = false;
    _state.hiddenByScene = false;
    _toWorld = Mat4(1);
}

// The matrix is no part of `State`: vertices are moved by it as they are appended, so changing it
// alone starts no new run.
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
    _pieces.push_back(_indices.size());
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
    // An unfinished triangle at the end is dropped, so 8 indices give 6. An index past the end is
    // held to the last vertex (9 among 4 becomes 3), so it cannot reach another piece's vertices.
    for (uint32_t index : indices.first(indices.size() / 3 * 3))
        _indices.push_back(first + std::min(index, uint32_t(vertices.size() - 1)));
}

namespace {

/// Whether each corner of the screen lies inside a convex polygon, whichever way round it goes. One that has shrunk
/// to a line or a point has every point on its edges, so it must also be at least as large as the screen.
bool Fills(std::span<const BatchVertex> polygon, Vec2 screen) {
    float twiceArea = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 from = polygon[i].Position;
        const Vec2 to = polygon[(i + 1) % polygon.size()].Position;
        twiceArea += from.x * to.y - from.y * to.x;
    }
    // The sum's sign depends on the winding, hence `abs`. A quad exactly on a 100 by 50 screen
    // sums to 10000, which equals the bound and passes.
    if (std::abs(twiceArea) < 2 * screen.x * screen.y) return false;
    const auto side = [&](size_t edge, Vec2 point) {
        const Vec2 from = polygon[edge].Position;
        const Vec2 to = polygon[(edge + 1) % polygon.size()].Position;
        const Vec2 along = to - from;
        const Vec2 toPoint = point - from;
        return along.x * toPoint.y - along.y * toPoint.x;
    };
    for (const int turn : {1, -1}) {
        bool inside = true;
        for (size_t edge = 0; edge < polygon.size() && inside; ++edge)
            for (Vec2 corner : {Vec2(0, 0), Vec2(screen.x, 0), screen, Vec2(0, screen.y)})
                inside = inside && side(edge, corner) * float(turn) >= 0;
        if (inside) return true;
    }
    return false;
}

} // namespace

void Batch::AddOpaque(const Texture* texture, std::span<const BatchVertex> polygon, std::span<const uint32_t> indices) {
    const Vec2 screen = Display::Size();
    const bool clipped = _state.clip && (_state.clip->x > 0 || _state.clip->y > 0 || _state.clip->Max().x < screen.x ||
                                         _state.clip->Max().y < screen.y);
    if (polygon.size() >= 3 && !_state.inWorld && !clipped && Fills(polygon, screen)) {
        // The four lists are emptied together, since runs and pieces hold offsets into `_indices`,
        // and indices point into `_vertices`. `_state` stays, so the polygon added below keeps its
        // clip and space.
        _runs.clear();
        _vertices.clear();
        _indices.clear();
        _pieces.clear();
        _coversScreen = true;
    }
    Add(texture, polygon, indices);
}

void Batch::AddQuads(const Texture* texture, std::span<const BatchVertex> vertices) {
    if (vertices.empty()) return;
    // The new vertices are the last in the list, so its size ends the loop. One to three left over
    // get no indices: 10 vertices make 2 quads.
    for (uint32_t first = Append(texture, vertices); first + 4 <= _vertices.size(); first += 4)
        for (uint32_t corner : {0, 1, 2, 0, 2, 3})
            _indices.push_back(first + corner);
}

// C++ fixes no order between namespace-scope objects of different source files, so a hook should
// not count on its place among others of its pass.
DrawHook::DrawHook(DrawPass pass, void (*draw)(Batch&)) {
    BatchPainter::Hooks(pass).push_back(draw);
}

} // namespace pitfold
