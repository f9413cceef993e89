/*
 * Collects geometry from the hooks of a pass into batches, one for each hook, and draws it with a
 * single shader. `Gather` may run ahead of painting so that the hashing methods can see the same
 * geometry that is drawn later; painting gathers by itself if that was not done. World batches are
 * used up by `PaintWorld`, while the overlay's stay for several partial paints until `Forget`.
 * Within a batch, runs mark where the drawing state changes and pieces mark the units by which the
 * overlay is compared and partly drawn.
 */
#include "engine/render/gl/BatchPainter.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/gl/FrameSignature.h"

namespace pitfold {
namespace {

// The mode arrives as a fraction of 255 and is rounded back to a whole number, 3/255 to 3.0, so
// that the fragment shader can compare it with `==`. The outline colour is multiplied by its alpha
// here, to suit the premultiplied blending that `Flush` sets up.
constexpr const char* VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in float aDepth;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aMode;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec3 aEdges;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vEdgesAndMode;

void main() {
    gl_Position = uProjection * vec4(aPosition, aDepth, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutline = vec4(aOutline.rgb * aOutline.a, aOutline.a);
    vEdgesAndMode = vec4(aEdges, floor(aMode * 255.0 + 0.5));
})";

// The modes are those of `BatchMode`, by number.
constexpr const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vEdgesAndMode;
uniform sampler2D uTexture;
out vec4 oColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    float mode = vEdgesAndMode.w;
    float blur = max(length(vec2(dFdx(texel.a), dFdy(texel.a))) * 1.1, 0.001) + vEdgesAndMode.z * 2.0;
    vec2 cover = clamp((texel.a - vEdgesAndMode.xy) / blur + 0.5, 0.0, 1.0);
    vec4 text = mix(vOutline * cover.y, vec4(vColor.rgb, 1.0), cover.x);

    if (mode == 2.0) texel.rgb = vec3(dot(texel.rgb, vec3(0.3, 0.55, 0.15)));
    if (mode == 1.0) texel.a = 0.0;
    oColor = (mode == 3.0 ? text : vec4(texel.rgb * vColor.rgb, texel.a)) * vColor.a;
})";

void ApplyClip(const std::optional<Rect>& clip) {
    if (!clip) return glDisable(GL_SCISSOR_TEST);
    // Bounds the values before they become integers, as a huge or infinite float has no integer to
    // turn into. The corners are rounded rather than the size, so that neighbouring clips meet
    // without a gap: 0.4 to 10.6 becomes 0 to 11. A clip turned inside out gets size 0, since
    // `glScissor` rejects negative sizes.
    constexpr float Reach = 1 << 20;
    const auto pixel = [](float value) { return Math::RoundToInt(Math::Clamp(value, 0, Reach)); };
    const Vec2Int min(pixel(clip->x), pixel(clip->y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(min.x, min.y, std::max(0, pixel(clip->Max().x) - min.x), std::max(0, pixel(clip->Max().y) - min.y));
}

} // namespace

BatchPainter::BatchPainter(DrawStats& stats) : _stats(stats), _program(VertexSource, FragmentSource) {}

std::vector<void (*)(Batch&)>& BatchPainter::Hooks(DrawPass pass) {
    // Made on the first call, so hooks can be added while other statics are still being set up.
    // The pass is the index, so its values must be 0 and 1.
    static std::array<std::vector<void (*)(Batch&)>, 2> hooks;
    return hooks[size_t(pass)];
}

void BatchPainter::PaintWorld(const Camera& camera, const Mat4& viewProjection) {
    Paint(DrawPass::World, &camera, viewProjection, camera.PixelSize());
}

void BatchPainter::PaintOverlay(Vec2 screenSize, size_t first, size_t end) {
    // Looked up again below, because `Gather` adds to the vector and may move its entries.
    if (!FindGathered(DrawPass::Overlay, nullptr)) Gather(DrawPass::Overlay, nullptr);
    // Pieces are numbered through all batches, and `start` is the number of this batch's first.
    // With batches of 3 and 4 pieces, asking for 2 up to 5 draws the last piece of the first batch
    // and the first two of the second.
    size_t start = 0;
    for (const Batch& batch : FindGathered(DrawPass::Overlay, nullptr)->batches) {
        const size_t pieces = batch._pieces.size();
        const auto indexOf = [&](size_t piece) {
            // One past the batch's last piece stands for the end of its indices.
            return piece < start + pieces ? batch._pieces[piece - start] : batch._indices.size();
        };
        if (start + pieces > first && start < end)
            Flush(batch, Mat4(1), screenSize, indexOf(std::max(first, start)), indexOf(std::min(end, start + pieces)));
        start += pieces;
    }
}

void BatchPainter::Gather(DrawPass pass, const Camera* camera) {
    Gathered& gathered = _gathered.emplace_back(Gathered{pass, camera, {}});
    for (const auto hook : Hooks(pass)) {
        Batch& batch = gathered.batches.emplace_back();
        if (!_spare.empty()) {
            batch = std::move(_spare.back());
            _spare.pop_back();
        }
        // `Recycle` clears the recorded geometry and the cover flag but not the camera, so a batch
        // from the spares needs its camera, space and clip set afresh.
        batch._camera = camera;
        batch.UseScreenSpace();
        batch.SetClip({});
        // Becomes true only if the hook returns, which tells a whole run from one cut short by an
        // exception.
        bool done = false;
        Log::Guarded([&] {
            hook(batch);
            done = true;
        });
        // Half a hook's work is not drawn.
        if (!done) {
            _spare.push_back(std::move(gathered.batches.back()));
            gathered.batches.pop_back();
        }
    }
}

void BatchPainter::Recycle(std::vector<Batch>& batches) {
    for (Batch& batch : batches) {
        // Clearing a vector keeps its capacity, so later hooks can add to memory that is already
        // allocated.
        batch._runs.clear();
        batch._vertices.clear();
        batch._indices.clear();
        batch._pieces.clear();
        batch._coversScreen = false;
        _spare.push_back(std::move(batch));
    }
    batches.clear();
}

// Has to run between frames: `PaintOverlay` leaves its batches gathered, and the next frame would
// find and draw the old ones instead of running the hooks.
void BatchPainter::Forget() {
    for (Gathered& gathered : _gathered)
        Recycle(gathered.batches);
    _gathered.clear();
}

void BatchPainter::AddState(FrameHasher& hasher, const Batch::State& state) {
    hasher.Add(state.texture);
    // The address alone would miss a texture whose pixels changed, or a new one made where an old
    // one was.
    hasher.Add(state.texture ? state.texture->Revision() : 0);
    // No clip is hashed as a rectangle of negative size, to differ from an empty clip at the
    // origin.
    hasher.Add(state.clip.value_or(Rect{-1, -1, -1, -1}));
    hasher.Add(std::array{state.inWorld, state.hiddenByScene});
}

void BatchPainter::AddVertex(FrameHasher& hasher, const Batch::PlacedVertex& placed) {
    // Field by field: a vertex has room between its fields whose bytes are nobody's.
    const auto& [vertex, z] = placed;
    hasher.Add(vertex.Position);
    hasher.Add(vertex.Uv);
    hasher.Add(vertex.Color);
    hasher.Add(vertex.Mode);
    hasher.Add(vertex.OutlineColor);
    hasher.Add(Vec3(vertex.Edge, vertex.OutlineEdge, vertex.Softness));
    hasher.Add(z);
}

// Call it after `Gather` and before `PaintWorld`, which takes the batches away. The camera goes in
// by address, so the same geometry under another camera gives another signature.
void BatchPainter::AddWorldTo(FrameHasher& hasher) const {
    for (const Gathered& gathered : _gathered) {
        if (gathered.pass != DrawPass::World) continue;
        hasher.Add(gathered.pass);
        hasher.Add(gathered.camera);
        for (const Batch& batch : gathered.batches) {
            for (const auto& [state, firstIndex] : batch._runs) {
                AddState(hasher, state);
                hasher.Add(firstIndex);
            }
            for (const Batch::PlacedVertex& vertex : batch._vertices)
                AddVertex(hasher, vertex);
            hasher.AddAll(std::span(batch._indices));
        }
    }
}

template <class Visit>
void BatchPainter::ForEachPiece(Visit visit) const {
    const Gathered* overlay = FindGathered(DrawPass::Overlay, nullptr);
    if (!overlay) return;
    for (const Batch& batch : overlay->batches) {
        size_t run = 0;
        for (size_t piece = 0; piece < batch._pieces.size(); ++piece) {
            const size_t first = batch._pieces[piece];
            const size_t end = piece + 1 < batch._pieces.size() ? batch._pieces[piece + 1] : batch._indices.size();
            // Moves on to the last run that starts at or before the piece, whose state is the one
            // passed on. With runs at 0, 6 and 18, a piece at 12 gets the run at 6. Both lists
            // ascend, so `run` need not go back for the next piece.
            while (run + 1 < batch._runs.size() && batch._runs[run + 1].firstIndex <= first)
                ++run;
            visit(batch, batch._runs[run].state, std::span(batch._indices).subspan(first, end - first));
        }
    }
}

std::vector<uint64_t> BatchPainter::OverlayPieceSignatures() const {
    std::vector<uint64_t> signatures;
    ForEachPiece([&](const Batch& batch, const Batch::State& state, std::span<const uint32_t> indices) {
        FrameHasher hasher;
        AddState(hasher, state);
        // The vertices by their place among the piece's own, and not in the batch, which moves with what came before.
        const uint32_t lowest = indices.empty() ? 0 : std::ranges::min(indices);
        const uint32_t highest = indices.empty() ? 0 : std::ranges::max(indices);
        for (const uint32_t index : indices)
            hasher.Add(index - lowest);
        for (size_t index = lowest; !indices.empty() && index <= highest; ++index)
            AddVertex(hasher, batch._vertices[index]);
        signatures.push_back(hasher.Value());
    });
    return signatures;
}

bool BatchPainter::OverlayNeedsDepthFrom(size_t first) const {
    size_t piece = 0;
    bool needs = false;
    ForEachPiece([&](const Batch&, const Batch::State& state, std::span<const uint32_t>) {
        // The count stops rising once the answer is true, which does no harm as later pieces
        // cannot change it.
        needs = needs || (piece++ >= first && state.hiddenByScene);
    });
    return needs;
}

const BatchPainter::Gathered* BatchPainter::FindGathered(DrawPass pass, const Camera* camera) const {
    const auto found = std::ranges::find_if(
        _gathered, [&](const Gathered& some) { return some.pass == pass && some.camera == camera; });
    return found == _gathered.end() ? nullptr : &*found;
}

bool BatchPainter::OverlayCoversScreen() const {
    return std::ranges::any_of(_gathered, [](const Gathered& gathered) {
        return gathered.pass == DrawPass::Overlay && std::ranges::any_of(gathered.batches, &Batch::CoversScreen);
    });
}

void BatchPainter::Paint(DrawPass pass, const Camera* camera, const Mat4& viewProjection, Vec2 screenSize) {
    auto gathered = std::ranges::find_if(
        _gathered, [&](const Gathered& some) { return some.pass == pass && some.camera == camera; });
    if (gathered == _gathered.end()) {
        Gather(pass, camera);
        // Adding to the vector may have invalidated the iterator; the new entry is the last.
        gathered = _gathered.end() - 1;
    }
    // The entry is taken out before drawing, so painting the same camera again runs its hooks
    // again.
    std::vector<Batch> batches = std::move(gathered->batches);
    _gathered.erase(gathered);
    for (const Batch& batch : batches)
        Flush(batch, viewProjection, screenSize);
    Recycle(batches);
}

void BatchPainter::Upload(const Batch& batch) {
    using Vertex = Batch::PlacedVertex;
    // The attributes set below refer to whichever array buffer is bound at that moment, so binding
    // comes first.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // Passing the whole data anew lets the driver give fresh storage instead of waiting for draws
    // that still read the old.
    glBufferData(GL_ARRAY_BUFFER, std::span(batch._vertices).size_bytes(), batch._vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(batch._indices).size_bytes(), batch._indices.data(),
                 GL_STREAM_DRAW);
    _vertexBuffer.Hold(std::span(batch._vertices).size_bytes());
    _indexBuffer.Hold(std::span(batch._indices).size_bytes());
    SetAttribute(0, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, vertex.Position));
    SetAttribute(1, 1, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, z));
    SetAttribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, vertex.Uv));
    SetAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, vertex.Color));
    SetAttribute(4, 1, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, vertex.Mode));
    SetAttribute(5, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, vertex.OutlineColor));
    // Reads three floats from `Edge` on, so `Edge`, `OutlineEdge` and `Softness` must lie side by
    // side in that order.
    SetAttribute(6, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, vertex.Edge));
    DisableAttributesFrom(7);
}

void BatchPainter::Flush(const Batch& batch, const Mat4& viewProjection, Vec2 screenSize, size_t firstIndex,
                         size_t endIndex) {
    // Cuts the default end down to the real one. An empty range returns before anything is
    // uploaded or any state is changed.
    endIndex = std::min(endIndex, batch._indices.size());
    if (firstIndex >= endIndex) return;
    Upload(batch);
    _program.Use();
    glDisable(GL_CULL_FACE);
    // Depth may be tested but is not written, so what overlaps within the batch is layered by the
    // order of its indices.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha. Mode 1 sets the texel's alpha to 0, so
    // its colour is added to what lies behind without dimming it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Puts y = 0 at the bottom edge of the viewport, which is also where `glScissor` counts from,
    // so clips need no flipping.
    const Mat4 fromScreen = glm::orthoLH_NO(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f);
    const std::vector<Batch::Run>& runs = batch._runs;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& [state, runStart] = runs[i];
        // Draws the part of the run that lies in the range asked for. Runs at 0 and 30 with a
        // range of 12 to 36 give two draws, 12 to 30 and 30 to 36.
        const size_t from = std::max(runStart, firstIndex);
        const size_t to = std::min(i + 1 < runs.size() ? runs[i + 1].firstIndex : batch._indices.size(), endIndex);
        if (from >= to) continue;
        const auto count = GLsizei(to - from);
        // A run without a texture samples a single pixel instead, so the same shader serves both.
        GpuTexture::Bind(state.texture ? *state.texture : _white);
        ApplyClip(state.clip);
        state.hiddenByScene ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        _program.Set("uProjection", state.inWorld ? viewProjection : fromScreen);
        // With an index buffer bound, the last argument is an offset in bytes and not a pointer.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(from * sizeof(uint32_t)));
        ++_stats.DrawCalls;
        _stats.Triangles += count / 3;
    }
    // Left on, the last clip would also cut later draws and clears.
    ApplyClip({});
}

} // namespace pitfold
