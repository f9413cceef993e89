/*
 * Finds and opens installed fonts, shapes text with HarfBuzz and renders glyphs with FreeType, as
 * distance fields or as colour pictures. Each font holds a FreeType face for the pixels and a
 * HarfBuzz font on the same file for shaping, so the glyph ids that Shape returns can go straight
 * to the render methods. A field starts as coverage on a fine grid, becomes squared distances in
 * two sweeps, and is then averaged down. Files and fonts are looked up on first use and kept.
 * Loading a glyph overwrites the face's single glyph slot, so its bitmap must be read before the
 * next load.
 */
#include "engine/ui/text/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/assets/Assets.h"

namespace pitfold {
namespace {

/// Fontconfig's names for them, the main one first and then those that stand in for its missing glyphs.
constexpr std::array TextFontNames{"League Spartan:style=ExtraBold", "DejaVu Sans:style=Bold"};
constexpr const char* EmojiFontName = "Noto Color Emoji";

constexpr int FieldPixelsPerEm = 64;
/// Distances are measured on a finer grid than they are stored in.
constexpr int Oversampling = 2;
// Finite on purpose: two infinite heights would subtract to NaN in SpreadAlong.
constexpr float Far = 1e6f;

// Made on first use. If that throws, the static stays unset and the next call tries again.
FT_Library Library() {
    static const FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) throw AssetError("FreeType did not start.");
        return created;
    }();
    return library;
}

/// The file of an installed font that has exactly that family and style, wherever the system and the player keep
/// their fonts; empty if there is none. A near match would not do: the layouts are made for these fonts' metrics.
std::string FindFontFile(FcConfig* config, const char* name) {
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name)),
                                                                   FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(FcObjectSetBuild(FC_FILE, nullptr),
                                                                       FcObjectSetDestroy);
    if (!pattern || !objects) return {};
    const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> fonts(FcFontList(config, pattern.get(), objects.get()),
                                                                 FcFontSetDestroy);
    // This will point into the font set's memory, so the path is copied into a string before the
    // set is freed.
    FcChar8* file = nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) return reinterpret_cast<char*>(file);
    return {};
}

/// Every font that the game uses, looked up at once, so that fontconfig can be shut again.
const std::map<std::string, std::string, std::less<>>& FontFiles() {
    // Never deleted, so references into the map hold until the process ends. If fontconfig cannot
    // load its configuration, the map stays empty and Open finds no font.
    static const auto* files = [] {
        auto* found = new std::map<std::string, std::string, std::less<>>;
        if (FcConfig* config = FcInitLoadConfigAndFonts()) {
            for (const char* name : TextFontNames)
                found->emplace(name, FindFontFile(config, name));
            found->emplace(EmojiFontName, FindFontFile(config, EmojiFontName));
            // The configuration is released before FcFini takes fontconfig down.
            FcConfigDestroy(config);
        }
        FcFini();
        return found;
    }();
    return *files;
}

/// Replaces each of `count` values by the least of (squared distance to another + that one's value): the lower envelope
/// of the parabolas that stand on them.
void SpreadAlong(float* values, int count, int stride) {
    // A copy, because `values` is overwritten at the end while the old heights are still needed.
    // `lowest` holds the centres of the parabolas in the envelope, and `starts` the position from
    // which each is the lowest. A stride of 1 walks a row, and one of the width walks a column.
    std::vector<float> heights(count);
    std::vector<int> lowest(count);
    std::vector<float> starts(count);
    for (int i = 0; i < count; ++i)
        heights[i] = values[i * stride];

    int top = 0;
    starts[0] = -INFINITY;
    for (int i = 1; i < count; ++i) {
        // Where the parabola at `i` meets the one at `other`. With heights of 0 at position 0 and
        // 4 at position 2 they meet at (4 + 4) / 4 = 2, and from there on the later one is lower.
        const auto crossing = [&](int other) {
            return (heights[i] - heights[other] + float(i * i - other * other)) / float(2 * (i - other));
        };
        // If the new parabola takes over before the top one even starts, the top one is nowhere
        // lowest and goes. The first start is minus infinity, so the stack does not run empty.
        while (crossing(lowest[top]) <= starts[top])
            --top;
        starts[top + 1] = crossing(lowest[top]);
        lowest[++top] = i;
    }
    // `piece` only moves forward as `i` grows, so the whole sweep takes linear time.
    for (int i = 0, piece = 0; i < count; ++i) {
        while (piece < top && starts[piece + 1] < float(i))
            ++piece;
        const int gap = i - lowest[piece];
        values[i * stride] = heights[lowest[piece]] + float(gap * gap);
    }
}

/// The squared distance from each pixel to the inside (or the outside) of a shape. A partly covered pixel places the
/// edge within itself.
std::vector<float> SquaredDistances(const std::vector<float>& coverage, Vec2Int size, bool toInside) {
    std::vector<float> distances;
    distances.reserve(coverage.size());
    for (float covered : coverage) {
        // A pixel at least half covered by the wanted side has distance 0, a quarter gives 0.25
        // squared = 0.0625, and one with no cover at all starts at Far.
        const float share = toInside ? covered : 1 - covered;
        const float gap = std::max(0.5f - share, 0.0f);
        distances.push_back(share <= 0 ? Far : gap * gap);
    }
    // A squared distance is the sum of its vertical and horizontal parts, so a sweep over the
    // columns and then one over their results give the exact value in two dimensions.
    for (int x = 0; x < size.x; ++x)
        SpreadAlong(&distances[x], size.y, size.x);
    for (int y = 0; y < size.y; ++y)
        SpreadAlong(&distances[size_t(y) * size.x], size.x, 1);
    return distances;
}

// Both sides of `size` must be multiples of Oversampling, which RenderField sees to.
Bitmap FieldOf(const std::vector<float>& coverage, Vec2Int size) {
    const std::vector<float> outside = SquaredDistances(coverage, size, true);
    const std::vector<float> inside = SquaredDistances(coverage, size, false);
    // The distance, in fine pixels, over which alpha goes from 0 to 1: 2 * 0.22 * 64 * 2 = 56.32.
    // A depth of 14.08 inside the outline therefore gives 0.5 + 0.25 = 0.75.
    constexpr float Range = 2 * Font::FieldMargin * FieldPixelsPerEm * Oversampling;
    Bitmap field(size.x / Oversampling, size.y / Oversampling);
    for (int y = 0; y < field.Height; ++y) {
        for (int x = 0; x < field.Width; ++x) {
            float depth = 0;
            for (int sample = 0; sample < Oversampling * Oversampling; ++sample) {
                const int index =
                    (y * Oversampling + sample / Oversampling) * size.x + x * Oversampling + sample % Oversampling;
                // Positive inside the shape and negative outside; the four samples of a field
                // pixel are averaged below.
                depth += std::sqrt(inside[index]) - std::sqrt(outside[index]);
            }
            field.At(x, y) = Color32::From(
                Color::White().WithAlpha(Math::Clamp01(0.5f + depth / (Oversampling * Oversampling) / Range)));
        }
    }
    return field;
}

} // namespace

Font::Font(FT_FaceRec_* face, const std::string& file) : _face(face) {
    // HarfBuzz counts references: the font keeps the face and the face keeps the blob, so both can
    // be released here. The font's scale is left at its default, units per em, which is why
    // lengths are divided by that.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* shapingFace = hb_face_create(blob, 0);
    _shaper = hb_font_create(shapingFace);
    _unitsPerEm = float(hb_face_get_upem(shapingFace));
    hb_face_destroy(shapingFace);
    hb_blob_destroy(blob);

    // A font of fixed bitmaps has no outlines to scale, so its first size is selected and the cap
    // height keeps its default.
    if (!FT_IS_SCALABLE(face)) {
        FT_Select_Size(face, 0);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, FieldPixelsPerEm * Oversampling);
    hb_glyph_extents_t extents;
    // The height of the top of an H above the baseline: 700 of 1000 units give 0.7. The default
    // stays if the font gives no extents.
    if (hb_font_get_glyph_extents(_shaper, FT_Get_Char_Index(face, 'H'), &extents))
        _capHeight = float(extents.y_bearing) / _unitsPerEm;
}

Font::~Font() {
    hb_font_destroy(_shaper);
    FT_Done_Face(_face);
}

// Null, with a warning, when the name is unknown, has no file or the file does not open. The new
// Font owns the face and frees it.
std::unique_ptr<Font> Font::Open(const std::string& name) {
    const auto known = FontFiles().find(name);
    const std::string file = known != FontFiles().end() ? known->second : std::string();
    FT_Face face = nullptr;
    if (!file.empty() && FT_New_Face(Library(), file.c_str(), 0, &face) == 0)
        return std::unique_ptr<Font>(new Font(face, file));
    Log::Warning("The font {} is not installed.", name);
    return nullptr;
}

const std::vector<std::unique_ptr<Font>>& Font::TextFonts() {
    static const std::vector<std::unique_ptr<Font>> fonts = [] {
        std::vector<std::unique_ptr<Font>> opened;
        for (const char* name : TextFontNames)
            if (std::unique_ptr<Font> font = Open(name)) opened.push_back(std::move(font));
        return opened;
    }();
    return fonts;
}

// Fonts that failed to open are left out of the list, so the next in order stands in when the
// first is absent.
const Font& Font::Main() {
    if (TextFonts().empty()) throw AssetError("None of the game's fonts is installed.");
    return *TextFonts().front();
}

const Font* Font::For(char32_t character) {
    for (const std::unique_ptr<Font>& font : TextFonts())
        if (font->Has(character)) return font.get();
    return nullptr;
}

// A failed result is kept too, so the font is tried, and warned about, only once.
const Font* Font::Emoji() {
    static const std::unique_ptr<Font> font = Open(EmojiFontName);
    return font.get();
}

bool Font::Has(char32_t character) const {
    return FT_Get_Char_Index(_face, character) != 0;
}

std::vector<Font::ShapedGlyph> Font::Shape(std::u32string_view text) const {
    // HarfBuzz gets the whole text as one array of code points, so the clusters it reports are
    // indices into `text`.
    const std::vector<uint32_t> characters(text.begin(), text.end());
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf32(buffer.get(), characters.data(), int(characters.size()), 0, -1);
    // Sets direction, script and language from the characters; shaping needs a direction.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(_shaper, buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    std::vector<ShapedGlyph> glyphs;
    // After shaping, `codepoint` holds a glyph id and no longer a character.
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({infos[i].codepoint, float(positions[i].x_advance) / _unitsPerEm,
                          Vec2(positions[i].x_offset, positions[i].y_offset) / _unitsPerEm, infos[i].cluster});
    return glyphs;
}

Font::GlyphField Font::RenderField(uint32_t glyph) const {
    // Unhinted, so the outline is not bent to the pixel grid of this one size.
    if (FT_Load_Glyph(_face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return {};
    const FT_Bitmap& ink = _face->glyph->bitmap;
    if (ink.width == 0 || ink.rows == 0) return {};

    constexpr float PixelsPerEm = FieldPixelsPerEm * Oversampling;
    const int margin = Math::CeilToInt(FieldMargin * PixelsPerEm);
    // Margin on both sides, rounded up to a multiple of Oversampling. The margin is 0.22 * 128 =
    // 28.16, so 29, and ink 51 wide gives 51 + 58 = 109, which becomes 110.
    const Vec2Int size = (Vec2Int(ink.width, ink.rows) + 2 * margin + Oversampling - 1) / Oversampling * Oversampling;
    std::vector<float> coverage(size_t(size.x) * size.y);
    for (int y = 0; y < int(ink.rows); ++y)
        for (int x = 0; x < int(ink.width); ++x)
            coverage[size_t(y + margin) * size.x + x + margin] = float(ink.buffer[y * ink.pitch + x]) / 255;

    // The lower left corner of the padded bitmap, measured from the glyph's origin. The bitmap's
    // rows run down while the box's y runs up, so the full height is taken off the top edge.
    const Vec2 corner(_face->glyph->bitmap_left - margin, _face->glyph->bitmap_top + margin - size.y);
    return {FieldOf(coverage, size), Rect::FromMinMax(corner / PixelsPerEm, (corner + Vec2(size)) / PixelsPerEm)};
}

Bitmap Font::RenderColor(uint32_t glyph) const {
    if (FT_Load_Glyph(_face, glyph, FT_LOAD_COLOR) != 0) return {};
    const FT_Bitmap& ink = _face->glyph->bitmap;
    // A glyph without a colour bitmap gives an empty picture.
    if (ink.pixel_mode != FT_PIXEL_MODE_BGRA) return {};
    Bitmap picture(int(ink.width), int(ink.rows));
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const uint8_t* bgra = &ink.buffer[y * ink.pitch + x * 4];
            // FreeType's colours come multiplied by alpha, and this divides it out again: 64 at
            // alpha 128 becomes 127. It is called only where alpha is not 0, as it divides by it.
            const auto straight = [alpha = bgra[3]](uint8_t channel) {
                return uint8_t(std::min(channel * 255 / alpha, 255));
            };
            if (bgra[3] != 0) picture.At(x, y) = {straight(bgra[2]), straight(bgra[1]), straight(bgra[0]), bgra[3]};
        }
    }
    return picture;
}

} // namespace pitfold
