/*
 * Draws the scene's renderers in two passes, first as depth seen from the sun and then as the
 * picture. Both passes work alike: Collect turns an entry that survives the culling into an item
 * and an instance, and DrawCollected picks the details, sorts, uploads the instances in one go and
 * draws each run of equal looks with one instanced call. PaintShadows has to come before the Paint
 * that uses it, which reads the shadow map and the flag that it leaves. Collect fills the item and
 * instance lists and DrawCollected empties them, so neither pass sees the other's things.
 */
#include "engine/render/gl/MeshPainter.h"

#include <GLES3/gl3.h>

#include "engine/render/GroundOpening.h"
#include "engine/render/Lighting.h"
#include "engine/render/Quality.h"
#include "engine/render/RendererList.h"
#include "engine/render/Texture.h"

namespace pitfold {
namespace {

// How far a point is moved along its normal before it is looked up in the shadow map, in texels of
// the map. Paint turns it into world units: with texels 0.02 wide, the point moves by 0.03.
constexpr float ShadowOffsetTexels = 1.5f;
/// A thing whose shadow would be smaller than this, in texels of the map, casts none: it would be a speck.
constexpr float SmallestCasterTexels = 2;

// Without a GPU a triangle costs about as much as twenty pixels. A thing a few pixels across shows only its size and
// colours, however many there are.
DetailChooser DetailsForView() {
    return GlContext::IsSoftware() ? DetailChooser(4, {8, 14, 40}, 55'000) : DetailChooser(1, {2, 5, 14}, 1'500'000);
}

DetailChooser DetailsForShadows() {
    return GlContext::IsSoftware() ? DetailChooser(6, {22, 60, INFINITY}, 25'000)
                                   : DetailChooser(1.5f, {4, 12, 60}, 500'000);
}

/// Ground comes last of the opaque things, and what lies lower (the sea) last of that, when much of it is hidden.
int GroundOrder(const Material& material, float height) {
    return !material.Ground ? 0 : height > -0.3f ? 1 : 2;
}

void SetEnabled(GLenum feature, bool enabled) {
    enabled ? glEnable(feature) : glDisable(feature);
}

// Sets all of this state again for each look, so a look never depends on the one drawn before it.
void ApplyMaterial(const GpuProgram& program, const Material& material, const MaterialProperties* overrides) {
    SetEnabled(GL_CULL_FACE, !material.TwoSided);
    SetEnabled(GL_DEPTH_TEST, material.DepthTest);
    SetEnabled(GL_BLEND, material.Blend != BlendMode::Opaque);
    // Blended things are tested against the depth but do not write it, or they would hide other
    // blended things drawn behind them later.
    glDepthMask(material.Blend == BlendMode::Opaque);
    // Colours arrive already multiplied by their alpha, so the source factor is one. A colour of
    // 0.4 with alpha 0.5 over 0.6 gives 0.4 + 0.6 * 0.5 = 0.7, and additively 1.0.
    glBlendFuncSeparate(GL_ONE, material.Blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    // Without a texture the last one stays bound, which does no harm: DefinesFor asks the same
    // question, and the program then has no lookup.
    if (const Texture* texture = material.MainTexture.Get()) GpuTexture::Bind(*texture);
    program.Set("uTiling", Vec4(material.Tiling, material.Offset));
    program.Set("uEmission", Vec3(material.Emission.ToVec4()));
    program.Set("uGloss", material.Gloss);
    for (const std::string& name : program.PropertyNames()) {
        // Chosen for each property by itself, so overrides may hold just a few and the material
        // fills in the rest.
        const MaterialProperties& source = overrides && overrides->HasProperty(name) ? *overrides : material;
        program.Set(name, source.GetFloats(name));
    }
}

} // namespace

MeshPainter::MeshPainter(DrawStats& stats)
    : _stats(stats), _viewDetails(DetailsForView()), _shadowDetails(DetailsForShadows()) {}

// Adds one item and its instance, or nothing if there is no mesh or it would look too small. The
// detail stays open here, since it is chosen only when everything has been counted.
void MeshPainter::Collect(Renderer& renderer, const Camera& camera, Item item, DetailChooser& details,
                          float pixelsPerUnit, float smallestRadius) {
    item.look.mesh = renderer.MeshFor(camera);
    if (!item.look.mesh) return;
    const Mat4 matrix = renderer.DrawMatrix(camera);
    const Vec3 extents = item.look.mesh->GetBounds().Extents;
    // Half the thing's size in pixels: the largest half-extent, times the length of the matrix's x
    // axis, times the pixels per unit. An extent of 0.5 at scale 2 and 30 pixels per unit gives
    // 30.
    const float radius = std::max({extents.x, extents.y, extents.z}) * glm::length(Vec3(matrix[0])) * pixelsPerUnit;
    if (radius < smallestRadius) return;
    // glm indexes columns, so the transposed matrix hands out rows. The fourth is left out, as the
    // vertex shader needs three to place a point.
    const Mat4 rows = glm::transpose(matrix);
    const Color tint = item.look.material ? renderer.Tint * item.look.material->Tint : Color();
    // A negative determinant means that the matrix turns the triangles inside out. It belongs to
    // the look because the front face can only change between calls.
    item.look.mirrored = glm::determinant(glm::mat3(matrix)) < 0;
    details.Count(*item.look.mesh, radius);
    item.instance = uint32_t(_instances.size());
    _instances.push_back({{rows[0], rows[1], rows[2]}, tint.ToVec4()});
    _items.push_back(item);
}

void MeshPainter::PaintShadows(const Camera& camera) {
    // Cleared before the early returns, so that Paint does not use a map from an earlier frame.
    _hasShadows = false;
    if (!Quality::Current().Shadows) return;
    if (Lighting::Current().ShadowDistance <= 0 || RendererList::Refreshed().empty()) return;
    _shadowMap.Begin(camera);
    const Frustum frustum(_shadowMap.ViewProjection());
    const Frustum view = camera.GetFrustum();
    const Vec3 sun = Lighting::Current().SunDirection;
    for (const RendererList::Entry& entry : RendererList::Refreshed()) {
        if (!frustum.Touches(entry.Center, entry.Radius) || !camera.CullingMask.Contains(entry.Layer)) continue;
        // The way from the centre along the sunlight down to height zero. At height 4 with sun.y
        // at 0.8 that is 5 times the sun's direction, backwards. The lower limit of 0.1 keeps a
        // low sun from making it endless.
        const Vec3 toGround = sun * (-std::max(0.0f, entry.Center.y) / std::max(sun.y, 0.1f));
        // One sphere around both the thing and its shadow, centred halfway. A thing outside the
        // view still has to be drawn if its shadow reaches into it.
        if (!view.Touches(entry.Center + toGround / 2.0f, 1.3f * entry.Radius + glm::length(toGround) / 2)) continue;
        const Material& material = entry.Source->SharedMaterial();
        if (!entry.Source->CastShadows || material.Ground || material.Blend != BlendMode::Opaque) continue;
        // The item carries no material and no overrides, so casters that differ only in those
        // share a call.
        Collect(*entry.Source, camera, {}, _shadowDetails, 1 / _shadowMap.TexelInWorld(), SmallestCasterTexels);
    }
    // Has to be asked before DrawCollected, which empties the list.
    _hasShadows = !_items.empty();

    const GpuProgram& program = _shaders.ForShadowMap();
    program.Use();
    program.Set("uViewProjection", _shadowMap.ViewProjection());
    // ApplyMaterial does not run in this pass, so whatever state the last material left is
    // replaced here.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Only the far sides go into the map, so no lit surface can shadow itself.
    glCullFace(GL_FRONT);
    // Draw reads this, and an earlier Paint may have left it true.
    _flipped = false;
    DrawCollected(_shadowDetails, [](const Look&) {});
    glCullFace(GL_BACK);
}

void MeshPainter::Paint(const Camera& camera, const Mat4& viewProjection, bool flipped) {
    const Frustum frustum(viewProjection);
    // The third row of the view matrix: its dot product with a point is the point's depth along
    // the view, without transforming the rest.
    const Vec4 toDistance = glm::transpose(camera.ViewMatrix())[2];
    // Pixels per unit at distance 1. A projection scale of 2 and a height of 1080 give 1080, which
    // a perspective camera divides by the distance: 108 at distance 10.
    const float pixelsPerUnit = camera.ProjectionMatrix()[1][1] * camera.PixelSize().y / 2;
    for (const RendererList::Entry& entry : RendererList::Refreshed()) {
        if (!frustum.Touches(entry.Center, entry.Radius) || !camera.CullingMask.Contains(entry.Layer)) continue;
        Renderer& renderer = *entry.Source;
        const Material& material = renderer.SharedMaterial();
        const float distance = glm::dot(toDistance, Vec4(entry.Center, 1));
        const bool isOpaque = material.Blend == BlendMode::Opaque;
        // Opaque things keep a farness of zero, so that equal looks end up side by side. Blended
        // ones get the negative distance, which sorts the farthest first: -20 comes before -5.
        Collect(renderer, camera,
                {.queue = material.RenderQueue(),
                 .order = isOpaque ? GroundOrder(material, entry.Center.y) : renderer.SortingOrder,
                 .farness = isOpaque ? 0 : -distance,
                 .look = {.material = &material,
                          .overrides = renderer.FindOverrides(),
                          .shadowed = _hasShadows && renderer.ReceiveShadows},
                 .distance = distance},
                _viewDetails, pixelsPerUnit / (camera.Orthographic ? 1 : std::max(distance, camera.NearClip)));
    }

    _flipped = flipped;
    _shadowMap.BindForReading(MeshShaders::ShadowUnit);
    const GpuProgram* current = nullptr;
    DrawCollected(_viewDetails, [&](const Look& look) {
        const GpuProgram& program = _shaders.For(*look.material, look.shadowed);
        // Starts from null in each Paint, so the first look always sets the scene's uniforms, and
        // later ones only when the program changes.
        if (std::exchange(current, &program) != &program) SetSceneUniforms(program, camera, viewProjection);
        ApplyMaterial(program, *look.material, look.overrides);
        // Ground casts nothing, so it is sunk instead of lifted: no light gets in under what lies on it.
        const float offsetTexels = look.material->Ground ? -ShadowOffsetTexels : ShadowOffsetTexels;
        program.Set("uShadowOffset", _shadowMap.TexelInWorld() * offsetTexels);
    });
}

void MeshPainter::SetSceneUniforms(const GpuProgram& program, const Camera& camera, const Mat4& viewProjection) const {
    const Lighting& lighting = Lighting::Current();
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uEye", camera.GetNode()->Position());
    program.Set("uTime", float(Time::Now()));
    program.Set("uSun", lighting.SunDirection);
    // One direction for the whole picture, which takes the eye to be equally far along the view
    // from everywhere and spares each pixel a normalisation.
    program.Set("uHalfway", Math::Normalized(lighting.SunDirection - camera.GetNode()->Forward()));
    program.Set("uToEye", -camera.GetNode()->Forward());
    program.Set("uSunlight", lighting.Sunlight);
    program.Set("uShade", lighting.Shade);
    program.Set("uToShadow", _shadowMap.ToTexture());
    // The vertex shader divides by this, so it must not be zero.
    program.Set("uShadowDistance", std::max(lighting.ShadowDistance, 1.0f));
    program.Set("uShadowTexel", _shadowMap.TexelShare());
    const Ref<GroundOpening> opening = GroundOpening::Current();
    // Without an opening the radius is zero, and no distance is less than that: the ground is not
    // cut and nothing is darkened.
    program.Set("uOpening", opening ? Vec4(opening->GetNode()->Position(), opening->WorldRadius()) : Vec4());
    program.Set("uOpeningDepth", opening ? std::max(opening->WorldDepth(), 0.01f) : 1);
}

void MeshPainter::DrawCollected(DetailChooser& details, const std::function<void(const Look&)>& prepare) {
    std::vector<Item> items = std::exchange(_items, {});
    // Choose needs the counts of all things, and DetailOf needs its choice, so this stands between
    // collecting and the loop below.
    details.Choose();
    for (Item& item : items)
        item.look.detail = details.DetailOf(*item.look.mesh);
    // Within one look the nearest come first, so that they hide the others early. The instance
    // number is unique and settles ties.
    std::ranges::sort(items, {}, [](const Item& item) {
        return std::tie(item.queue, item.order, item.farness, item.look, item.distance, item.instance);
    });
    // Puts the instances into drawing order, so that each run is one unbroken stretch of the
    // buffer.
    _sortedInstances.clear();
    for (const Item& item : items)
        _sortedInstances.push_back(_instances[item.instance]);
    _instances.clear();
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::span(_sortedInstances).size_bytes(), _sortedInstances.data(), GL_STREAM_DRAW);
    _instanceBuffer.Hold(std::span(_sortedInstances).size_bytes());

    // Looks A, A, B give two calls: one from 0 with 2 instances and one from 2 with 1.
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        while (end < items.size() && items[end].look == items[first].look)
            ++end;
        prepare(items[first].look);
        Draw(items[first].look, first, end - first);
    }
}

void MeshPainter::Draw(const Look& look, size_t first, size_t count) {
    using enum MeshShaders::Attribute;
    // An attribute remembers the buffer that is bound when it is set. The mesh's attributes must
    // therefore be set before the instance buffer is bound below.
    const GpuMesh& mesh = GpuMesh::Bind(*look.mesh, look.detail);
    if (mesh.IndexCount == 0) return;
    SetAttribute(Position, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, Position));
    SetAttribute(Normal, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, Normal));
    SetAttribute(Uv, 2, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, Uv));
    SetAttribute(Paint, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, Color));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The run's start goes into the attribute offsets. An instance is four Vec4 of 16 bytes, so a
    // run that starts at 3 begins at byte 192.
    size_t offset = first * sizeof(Instance);
    for (int location : {Row0, Row1, Row2, Tint}) {
        SetAttribute(location, 4, GL_FLOAT, sizeof(Instance), offset, true);
        offset += sizeof(Vec4);
    }
    // A mirrored matrix and a flipped picture each reverse the winding, and together they cancel
    // out. Clockwise is the front if neither or both apply.
    glFrontFace(look.mirrored == _flipped ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++_stats.DrawCalls;
    _stats.Triangles += mesh.IndexCount / 3 * int(count);
}

} // namespace pitfold
