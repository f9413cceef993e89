#pragma once

#include "engine/render/Batch.h"
#include "engine/ui/draw/Atlas.h"
#include "engine/ui/draw/UiTree.h"

namespace pitfold {

/// What one graphic draws with: it takes rectangles in the graphic's local space, and applies its pose, its tint and
/// all that it inherits.
class Painter {
public:
    Painter(Batch& batch, const UiTree::Entry& entry, const Graphic& graphic);

    /// The part `uv` (from 0 to 1, y up) of a sprite, shown at `scale` local units for each of the sprite's own.
    void DrawSprite(const Sprite& sprite, float scale, const Rect& place, const Rect& uv, Color color);
    /// The whole sprite, keeping its shape inside `place`, and turned about its middle.
    void DrawSpriteFitted(const Sprite& sprite, const Rect& place, Color color, float degrees = 0);
    void DrawSolid(const Rect& place, Color color);
    void DrawRegion(const Atlas::Region& region, const Rect& place, Color color);
    /// `size` is the em; the glyph is made fatter by `grow` ems on every side.
    void DrawGlyph(const Font& font, uint32_t glyph, Vec2 pen, float size, float grow, Color color);

    /// In local space, besides any mask.
    ClipRegion LocalClip;

private:
    void Emit(const Atlas::Region& region, const Rect& place, BatchVertex style, float degrees = 0);
    BatchVertex PictureStyle(Color color) const;

    Batch& _batch;
    const UiTree::State& _state;
    glm::mat3x2 _toOutput{1};
    float _pixelsPerUnit = 1;
    bool _inWorld;
    bool _grey;
};

} // namespace pitfold
