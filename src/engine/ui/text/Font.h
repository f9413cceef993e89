#pragma once

#include "engine/render/Bitmap.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace pitfold {

/// A typeface of the system. Lengths are in ems. Fonts live as long as the process.
class Font {
public:
    /// How far a glyph's distance field reaches beyond its outline, and how much of that can be drawn.
    static constexpr float FieldMargin = 0.22f;
    static constexpr float MaxGrowth = 0.17f;

    struct ShapedGlyph {
        /// 0 where the font has none.
        uint32_t Id;
        float Advance;
        Vec2 Offset;
        /// The index of its first character.
        size_t Cluster;
    };

    struct GlyphField {
        /// In the alpha, a half on the outline. Empty for a blank.
        Bitmap Distances;
        Rect Box;
    };

    /// Throws if the system has none of the game's fonts.
    static const Font& Main();
    /// The first text font that has the character; null if none has.
    static const Font* For(char32_t character);
    /// Null if it is not installed.
    static const Font* Emoji();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Has(char32_t character) const;
    float CapHeight() const { return _capHeight; }
    std::vector<ShapedGlyph> Shape(std::u32string_view text) const;
    GlyphField RenderField(uint32_t glyph) const;
    Bitmap RenderColor(uint32_t glyph) const;

private:
    Font(FT_FaceRec_* face, const std::string& file);
    static std::unique_ptr<Font> Open(const std::string& name);
    static const std::vector<std::unique_ptr<Font>>& TextFonts();

    FT_FaceRec_* _face;
    hb_font_t* _shaper;
    float _unitsPerEm;
    float _capHeight = 0.7f;
};

} // namespace pitfold
