/*
 * Folds the state behind the cameras' picture into one 64-bit value, so that FramePainter can tell
 * whether a frame would differ without drawing it. FrameHasher carries a running value through
 * Mixed, and SceneSignature feeds it settings, cameras and renderers by way of the small helpers.
 * Objects go in by address, and textures and meshes also by revision, since their contents can
 * change at the same address. The order of the calls is part of the result, so it has to stay the
 * same from frame to frame.
 */
#include "engine/render/gl/FrameSignature.h"

#include <cstring>
#include <unordered_set>

#include "core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/Lighting.h"
#include "engine/render/Quality.h"
#include "engine/render/RendererList.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/BatchPainter.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/MeshShaders.h"

namespace pitfold {
namespace {

constexpr uint64_t Mixer = 0x9e3779b97f4a7c15;

// Both steps can be undone, since the multiplier is odd and the shifted xor keeps the high bits,
// so two different words mixed into one value cannot give the same result. Multiplying carries
// differences only upward, and the shift, which binds before the xor, brings them down again for
// the next word.
uint64_t Mixed(uint64_t value, uint64_t word) {
    value = (value ^ word) * Mixer;
    return value ^ value >> 29;
}

void AddProperties(FrameHasher& hasher, const MaterialProperties& properties) {
    for (const auto& [name, values] : properties.Values().ByName) {
        hasher.Bytes(name.data(), name.size());
        hasher.AddAll(std::span(values));
    }
}

void AddTexture(FrameHasher& hasher, const Texture* texture) {
    hasher.Add(texture);
    hasher.Add(texture ? texture->Revision() : 0);
}

void AddMaterial(FrameHasher& hasher, const Material& material) {
    hasher.Bytes(material.Shader.data(), material.Shader.size());
    for (const std::string& keyword : material.Keywords)
        hasher.Bytes(keyword.data(), keyword.size() + 1);
    hasher.Add(material.Tint);
    hasher.Add(material.Emission);
    hasher.Add(material.Gloss);
    AddTexture(hasher, material.MainTexture.Get());
    hasher.Add(material.Tiling);
    hasher.Add(material.Offset);
    hasher.Add(std::array{material.Lit, material.Ground, material.WorldUv, material.TwoSided, material.DepthTest});
    hasher.Add(material.Blend);
    hasher.Add(material.RenderQueue());
    AddProperties(hasher, material);
}

// A frame is kept while its signature stays the same, so a new camera setting that affects the
// picture must be added here too, or its change may not show at once.
void AddCamera(FrameHasher& hasher, const Camera& camera) {
    hasher.Add(&camera);
    hasher.Add(camera.Target.get());
    hasher.Add(camera.ViewMatrix());
    hasher.Add(camera.ProjectionMatrix());
    hasher.Add(camera.PixelSize());
    hasher.Add(camera.Background);
    hasher.Add(camera.ClearsColor);
    hasher.Add(camera.CullingMask.Bits);
    hasher.Add(camera.Orthographic);
    hasher.Add(camera.NearClip);
}

} // namespace

void FrameHasher::Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t value = _value;
    for (; size >= sizeof(uint64_t); bytes += sizeof(uint64_t), size -= sizeof(uint64_t)) {
        uint64_t word = 0;
        // Copied rather than read through a cast pointer, since the data may start at any address.
        std::memcpy(&word, bytes, sizeof word);
        value = Mixed(value, word);
    }
    // The tail's length sits above its bytes, so that leading zeros count: the bytes 0, 5 give
    // 0x020005, the single byte 5 gives 0x0105. Without a tail a zero is still mixed in.
    uint64_t rest = size;
    for (size_t i = 0; i < size; ++i)
        rest = rest << 8 | bytes[i];
    _value = Mixed(value, rest);
}

uint64_t SceneSignature(MeshShaders& shaders, const BatchPainter& batches) {
    FrameHasher hasher;
    hasher.Add(Display::Size());
    hasher.Add(GlContext::Generation());
    hasher.Add(std::array{Quality::Current().SmoothEdges, Quality::Current().Shadows});
    const Lighting& lighting = Lighting::Current();
    hasher.Add(lighting.SunDirection);
    hasher.Add(lighting.Sunlight);
    hasher.Add(lighting.Shade);
    hasher.Add(lighting.ShadowDistance);
    if (const Ref<GroundOpening> opening = GroundOpening::Current())
        hasher.Add(Vec4(opening->GetNode()->Position(), opening->WorldDepth()));

    // What the screen's cameras draw does not show under an overlay that fills the screen.
    std::vector<Ref<Camera>> cameras = Camera::All();
    hasher.Add(batches.OverlayCoversScreen());
    if (batches.OverlayCoversScreen())
        std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera->Target; });
    for (const Ref<Camera>& camera : cameras)
        AddCamera(hasher, *camera);

    std::unordered_set<const Material*> materials;
    // Set by the materials of all listed renderers, whether or not a camera sees them.
    bool movesWithTime = false;
    for (const RendererList::Entry& entry : RendererList::Refreshed()) {
        Renderer& renderer = *entry.Source;
        hasher.Add(&renderer);
        hasher.Add(entry.Layer);
        hasher.Add(renderer.Tint);
        hasher.Add(std::array{renderer.CastShadows, renderer.ReceiveShadows});
        hasher.Add(renderer.SortingOrder);
        const Material& material = renderer.SharedMaterial();
        hasher.Add(&material);
        // A material shared by many renderers is hashed in full once; the later ones add just its
        // address.
        if (materials.insert(&material).second) {
            AddMaterial(hasher, material);
            movesWithTime = movesWithTime || shaders.MovesWithTime(material);
        }
        if (const MaterialProperties* overrides = renderer.FindOverrides()) AddProperties(hasher, *overrides);
        // Mesh and matrix are asked for per camera, since both may depend on who looks.
        for (const Ref<Camera>& camera : cameras) {
            if (!camera->CullingMask.Contains(entry.Layer)) continue;
            const Mesh* mesh = renderer.MeshFor(*camera);
            // Added even when null, so that a mesh that comes or goes changes the signature.
            hasher.Add(mesh);
            if (!mesh) continue;
            hasher.Add(mesh->Revision());
            hasher.Add(renderer.DrawMatrix(*camera));
        }
    }
    // Added on every frame, the time would make each signature new and no frame could be kept.
    if (movesWithTime) hasher.Add(Time::Now());
    batches.AddWorldTo(hasher);
    return hasher.Value();
}

} // namespace pitfold
