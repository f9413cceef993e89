#pragma once

#include "engine/render/Bitmap.h"

namespace pitfold {

class Font;
class Sprite;
class Texture;

/// Packs sprites and glyphs into a few shared textures, each when it is first drawn.
namespace Atlas {

struct Region {
    const Texture* Page = nullptr;
    /// Its height is negative, so that `Min` is the picture's bottom left.
    Rect Uv;
    /// Every pixel of the picture is opaque.
    bool Opaque = false;
};

struct GlyphRegion {
    Region Field;
    /// In ems from the pen, with the field's margin.
    Rect Box;
};

/// `scale` is the pixels wanted for each of the sprite's units; near scales share one picture.
const Region& Of(const Sprite& sprite, float scale);
const GlyphRegion& Of(const Font& font, uint32_t glyph);
const Region& White();

struct Held {
    int Pages = 0;
    int OwnTextures = 0;
    /// In all of them, at four bytes a pixel.
    size_t Bytes = 0;
};
/// What the atlas's textures take on the GPU.
Held HeldNow();

/// Starts afresh if too much has piled up. Regions hold until then.
void Trim();
/// The same, but sooner, for a change of scene: what the next one shows is packed anew, and what the last one showed
/// goes. Short of that, the tall pictures that were not drawn since the last change of scene go.
void TrimBetweenScenes();

} // namespace Atlas
} // namespace pitfold
