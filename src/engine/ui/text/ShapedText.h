#pragma once

#include "core/math/Math.h"

namespace pitfold {

class Font;
class Sprite;

/// Text as a row of glyphs and pictures, before it is broken into lines. Lengths are in ems of the base size.
struct ShapedText {
    enum class Kind { Glyph, Picture, Space, LineBreak };

    struct Style {
        float Scale = 1;
        std::optional<Color> Ink;
        bool Bold = false;
    };

    struct Piece {
        Kind What;
        Style Look;
        float Advance = 0;
        Vec2 Offset;
        const Font* Face = nullptr;
        uint32_t Glyph = 0;
        std::shared_ptr<Sprite> Picture;
    };

    /// The height of an inline picture.
    static constexpr float PictureSize = 1.1f;

    /// `baseSize` is what a `<size>` tag in units is measured against.
    static ShapedText From(std::string_view text, bool readTags, float baseSize);

    std::vector<Piece> Pieces;
    std::string Plain;
    std::string MissingSprite;
};

} // namespace pitfold
