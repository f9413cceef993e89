/*
 * Draws the UI tree into a batch, in one pass for the entries in the world and in another for
 * those on the screen. Each visible graphic gets a short-lived painter, which turns sprites, solid
 * areas and glyphs into atlas regions. All of these end in one step that clips the rectangle,
 * moves it to output space and hands triangles to the batch. Entries in the world skip that move,
 * since the batch is given their matrix beforehand.
 */
#include "engine/ui/draw/Painter.h"

#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Font.h"

namespace pitfold {
namespace {

/// Sprites in the scene are seen from any distance, so they get one generous size.
constexpr float WorldSpritePixels = 192;

/// In octaves, so that a node which springs or pulses does not need new pictures in every frame.
float SteadyZoom(float zoom) {
    // A zoom of 1.3 gives 1 and one of 1.5 gives 2; the only results are 0.5, 1, 2 and 4.
    return std::exp2(Math::Clamp(std::round(std::log2(zoom)), -1, 2));
}

Color Desaturated(Color color) {
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    return {luminance, luminance, luminance, color.a};
}

Rect PartOf(const Rect& whole, const Rect& part) {
    return Rect::FromMinMax(whole.Min() + part.Min() * whole.Size(), whole.Min() + part.Max() * whole.Size());
}

// A billboard turns about its root's position until the root is aligned with the camera. Every
// entry below the root turns about that same point, so the parts keep their places relative to
// each other.
Mat4 WorldMatrixOf(const UiTree::Entry& entry, const Camera& camera) {
    if (!entry.InWorld->Billboard) return entry.Owner->WorldMatrix();
    const Vec3 origin = entry.Root->Position();
    const Quat turn = camera.GetNode()->Rotation() * glm::inverse(entry.Root->Rotation());
    return Math::Compose(origin - turn * origin, turn, Vec3(1)) * entry.Owner->WorldMatrix();
}

void PaintEntry(Batch& batch, const UiTree::Entry& entry) {
    for (Graphic* graphic : entry.Graphics) {
        if (graphic->Tint.a * entry.Inherited.Alpha <= 0) continue;
        Painter painter(batch, entry, *graphic);
        Log::Guarded([&] { graphic->Paint(painter); }, graphic->NodeName());
    }
}

void DrawInWorld(Batch& batch) {
    const Camera& camera = *batch.GetCamera();
    for (const UiTree::Entry* entry : UiTree::Entries()) {
        if (!entry->InWorld || entry->Graphics.empty() || !camera.CullingMask.Contains(entry->Root->Layer())) continue;
        batch.UseWorldSpace(WorldMatrixOf(*entry, camera), !entry->InWorld->OnTop);
        PaintEntry(batch, *entry);
    }
}

void DrawOnScreen(Batch& batch) {
    for (const UiTree::Entry* entry : UiTree::Entries())
        if (!entry->InWorld) PaintEntry(batch, *entry);
}

const DrawHook worldHook(DrawPass::World, DrawInWorld);
const DrawHook overlayHook(DrawPass::Overlay, DrawOnScreen);
const FrameHook trimHook(FramePhase::Layout, Atlas::Trim);

} // namespace

Painter::Painter(Batch& batch, const UiTree::Entry& entry, const Graphic& graphic)
    : _batch(batch), _state(entry.Inherited), _inWorld(entry.InWorld), _grey(entry.Inherited.Grey || graphic.Grey) {
    if (_inWorld) return;
    const Mat4& world = entry.Owner->WorldMatrix();
    // The squash of pressed controls is folded into the matrix, so each corner needs just one
    // multiplication.
    _toOutput = {Vec2(world[0]) * _state.Scale, Vec2(world[1]) * _state.Scale,
                 Vec2(world[3]) * _state.Scale + _state.Shift};
    const float canvasScale = Canvas::ScaleFactor();
    // The squash is left out here, so pressing a control asks for no new pictures. With a canvas
    // scale of 1.5 and an axis length of 1.8, the zoom of 1.2 steadies to 1 and the result is 1.5.
    _pixelsPerUnit = canvasScale * SteadyZoom(glm::length(Vec2(world[1])) / canvasScale);
}

void Painter::DrawSprite(const Sprite& sprite, float scale, const Rect& place, const Rect& uv, Color color) {
    const Atlas::Region& whole =
        Atlas::Of(sprite, _inWorld ? WorldSpritePixels / sprite.Size().y : scale * _pixelsPerUnit);
    if (whole.Page) Emit({whole.Page, PartOf(whole.Uv, uv), whole.Opaque}, place, PictureStyle(color));
}

void Painter::DrawSpriteFitted(const Sprite& sprite, const Rect& place, Color color, float degrees) {
    const Vec2 ratio = place.Size() / sprite.Size();
    // The tighter side decides: a 100 by 50 sprite in a 200 by 200 place has ratios 2 and 4, so it
    // is drawn 200 by 100 about the centre.
    const float scale = std::min(ratio.x, ratio.y);
    if (scale <= 0) return;
    const Vec2 half = sprite.Size() * scale / 2.0f;
    const Atlas::Region& region =
        Atlas::Of(sprite, _inWorld ? WorldSpritePixels / sprite.Size().y : scale * _pixelsPerUnit);
    if (region.Page)
        Emit(region, Rect::FromMinMax(place.Center() - half, place.Center() + half), PictureStyle(color), degrees);
}

void Painter::DrawSolid(const Rect& place, Color color) {
    DrawRegion(Atlas::White(), place, color);
}

void Painter::DrawRegion(const Atlas::Region& region, const Rect& place, Color color) {
    Emit(region, place, PictureStyle(color));
}

void Painter::DrawGlyph(const Font& font, uint32_t glyph, Vec2 pen, float size, float grow, Color color) {
    const Atlas::GlyphRegion& region = Atlas::Of(font, glyph);
    if (!region.Field.Page) return;
    grow = std::min(grow, Font::MaxGrowth);
    // Only as much of the field's margin is drawn as this growth can reach.
    const Vec2 unused = Vec2(Font::MaxGrowth - grow) / region.Box.Size();
    // The same fractions are cut from the box and from the field's texture area, so the glyph
    // neither shifts nor stretches.
    const Rect used = Rect::FromMinMax(unused, 1.0f - unused);
    const Rect box = PartOf(region.Box, used);

    BatchVertex style = PictureStyle(color);
    style.Mode = BatchMode::DistanceField;
    // The threshold is 0.5 without growth and falls as the glyph gets fatter: growth of half the
    // field's margin gives 0.25.
    style.Edge = style.OutlineEdge = 0.5f - grow / (2 * Font::FieldMargin);
    Emit({region.Field.Page, PartOf(region.Field.Uv, used), false},
         Rect::FromMinMax(pen + box.Min() * size, pen + box.Max() * size), style);
}

// Glyphs replace the mode set here, so grey text relies on the desaturated colour alone.
BatchVertex Painter::PictureStyle(Color color) const {
    color.a *= _state.Alpha;
    return {.Color = Color32::From(_grey ? Desaturated(color) : color),
            .Mode = _grey ? BatchMode::Grey : BatchMode::Picture};
}

void Painter::Emit(const Atlas::Region& region, const Rect& place, BatchVertex style, float degrees) {
    if (place.width <= 0 || place.height <= 0) return;
    // These buffers are shared by all painters to reuse their memory, so this must not run on two
    // threads at once.
    static std::vector<ClipRegion::Corner> polygon;
    static std::vector<BatchVertex> vertices;
    static std::vector<uint32_t> indices;

    polygon.clear();
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        Vec2 position = place.Min() + place.Size() * corner;
        if (degrees != 0)
            position =
                place.Center() + Vec2(Math::AngleAxis(degrees, Math::Forward) * Vec3(position - place.Center(), 0));
        polygon.push_back({position, region.Uv.Min() + region.Uv.Size() * corner});
    }
    // The order matters: the local clip is cut before the corners move to output space, and the
    // inherited mask, which is kept in output space, after.
    LocalClip.Cut(polygon);
    for (ClipRegion::Corner& corner : polygon)
        corner.Position = _toOutput * Vec3(corner.Position, 1);
    if (_state.Clip) _state.Clip->Cut(polygon);
    if (polygon.size() < 3) return;

    vertices.clear();
    indices.clear();
    for (const ClipRegion::Corner& corner : polygon) {
        style.Position = corner.Position;
        style.Uv = corner.Uv;
        vertices.push_back(style);
    }
    // Cutting keeps the polygon convex, so a fan from the first corner covers it: four corners
    // give 0, 1, 2 and 0, 2, 3.
    for (uint32_t i = 2; i < vertices.size(); ++i)
        indices.insert(indices.end(), {0, i - 1, i});
    // An opaque picture still needs blending when its tint or an inherited alpha makes it
    // translucent, hence the test of the final alpha.
    const bool opaque = region.Opaque && style.Mode == BatchMode::Picture && style.Color.a == 255 && !_inWorld;
    opaque ? _batch.AddOpaque(region.Page, vertices, indices) : _batch.Add(region.Page, vertices, indices);
}

} // namespace pitfold
